// Under AddressSanitizer, keeps Mesa's software GL driver loaded for the whole test run.
//
// Mesa allocates a little state once, in the driver it loads for the first context, and unloads
// that driver when EGL shuts down at exit. LeakSanitizer runs after that and reports the state
// as leaked, from frames it can no longer name, so a suppressions file cannot match them. With
// the driver pinned its globals stay mapped, the state stays reachable and nothing is reported.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool g_pinned = [] {
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) return true;
  return false;
}();
}  // namespace
#endif
