#include "engine/core/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
Screen::Insets g_insets;

// `a` and `b` shrunk together so that at least a quarter of `size` is left between them.
void leaveRoom(int& a, int& b, int size) {
  const int most = size - std::max(size / 4, 1);
  if (a + b <= most) return;
  const double k = static_cast<double>(std::max(most, 0)) / static_cast<double>(a + b);
  a = static_cast<int>(a * k);
  b = static_cast<int>(b * k);
}
}  // namespace

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}

void Screen::setSafeArea(Insets insets) {
  g_insets = {std::max(insets.top, 0), std::max(insets.bottom, 0), std::max(insets.left, 0),
              std::max(insets.right, 0)};
}

Screen::Insets Screen::safeArea() {
  Insets i = g_insets;
  leaveRoom(i.top, i.bottom, g_height);
  leaveRoom(i.left, i.right, g_width);
  return i;
}

void Screen::setSize(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

}  // namespace engine
