/*
 * Makes a uniquely named folder on construction and deletes it on destruction; the content variant
 * holds a plain one, so its folder goes with it.
 */
#include "support/temp_dir.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view name) {
  std::string pattern =
      (fs::temp_directory_path() / ("slash-" + std::string(name) + "-XXXXXX")).string();
  // mkdtemp fills in the six X's in place, so the pattern must be a writable buffer, and it is the
  // real path only after the call.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;  // a test that broke its folder on purpose must not fail in teardown
  fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const fs::path& rel, std::string_view text) const {
  const fs::path file = path_ / rel;
  std::error_code ec;
  // A failure here is not reported at once: the stream below then cannot open, which the last
  // check catches.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write the test file " + file.string());
  return file;
}

TempContent::TempContent(std::string_view name) : root_(name), content_(root_ / "content") {
  fs::create_directory(content_);
}

}  // namespace testsupport
