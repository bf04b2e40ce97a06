/*
 * Wraps dlopen and dlsym; binding at once makes an unresolved function fail the load, not a later
 * call.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace kova::platform {

void* loadSharedLibrary(const char* name) {
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* sharedLibrarySymbol(void* library, const char* name) {
  return dlsym(library, name);
}

}  // namespace kova::platform
