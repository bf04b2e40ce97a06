// Libraries of the system loaded while the process runs, by the name the system knows them by
// (the soname on POSIX systems). A library once loaded stays loaded for the rest of the
// process: some keep per-thread data whose destructors run at thread exit, after an unload
// they would run code that is gone.
#pragma once

namespace kova::platform {

// The library, loaded with its symbols bound at once and kept to itself (its names do not
// become the process's); null when it cannot be loaded.
void* loadSharedLibrary(const char* name);
// The address of a function (or other symbol) of a loaded library; null when it has none.
void* sharedLibrarySymbol(void* library, const char* name);

}  // namespace kova::platform
