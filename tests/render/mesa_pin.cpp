// Under AddressSanitizer, keeps Mesa's software GL driver loaded for the whole test run.
//
// Mesa allocates a little state once, in the driver it loads for the first context, and unloads
// that driver when EGL shuts down at exit. LeakSanitizer runs after that and reports the state
// as leaked, from frames it can no longer name, so a suppressions file cannot match them. With
// the driver pinned its globals stay mapped, the state stays reachable and nothing is reported.
// GCC names AddressSanitizer with a macro, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define SLASH_PIN_MESA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLASH_PIN_MESA 1
#endif
#endif

#if defined(SLASH_PIN_MESA)
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool g_pinned = [] {
  // Every library a GL context may load and drop again: the DRI drivers, and the EGL/GLX
  // vendor libraries SDL's video drivers reach for.
  bool any = false;
  for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                              "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so", "libEGL_mesa.so.0",
                              "libGLX_mesa.so.0", "libdbus-1.so.3"})
    any = dlopen(library, RTLD_NOW | RTLD_NODELETE) != nullptr || any;
  return any;
}();
}  // namespace
#endif
