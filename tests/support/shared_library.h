// The shared library loaded as a host loads it, and its exported functions found by name. The
// program that uses it defines KOVA_SHARED_LIBRARY, the library's path.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace kova::test {

// Loads the library for each test (unloading it again forgets every setting of its driver).
class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override { load(); }
  void TearDown() override { unload(); }
  void load() {
    lib = dlopen(KOVA_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
  }
  void unload() {
    if (lib) dlclose(lib);
    lib = nullptr;
  }
  void* symbol(const char* name) {
    void* p = lib ? dlsym(lib, name) : nullptr;
    EXPECT_NE(p, nullptr) << name;
    return p;
  }

  void* lib = nullptr;
};

}  // namespace kova::test

// An exported function of the library by its name, with the type the public header gives it.
#define KOVA_EXPORTED(name) reinterpret_cast<decltype(&name)>(symbol(#name))
