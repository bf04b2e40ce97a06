// The functions of the outside libraries that only some of the library's functions need
// (FreeType, fontconfig, zint, libpng, libjpeg, libcups), each library a table of pointers to
// its functions. On POSIX systems a library is loaded (by its soname) when a function first
// needs it, so that a host that never draws text, symbols or pictures never maps it, nor what
// it brings; Windows builds link the libraries, and their tables hold the linked functions.
// Callers call through a table only: never a function of these libraries by its global name,
// nor a macro of their headers that calls one.
//
// A table is declared from one list of the library's functions, each named once:
//   #define KOVA_ZINT_FUNCTIONS(X) X(ZBarcode_Create) X(ZBarcode_Delete)
//   struct Zint {
//     static constexpr char kName[] = "libzint.so.2.11";
//     KOVA_LIBRARY_TABLE(KOVA_ZINT_FUNCTIONS)
//   };
//   const Zint* zint = libraryFunctions<Zint>();  // null: the library cannot be loaded
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/shared_library.h"

// One member a function: a pointer of the function's own type.
#define KOVA_LIBRARY_MEMBER_(fn) decltype(&::fn) fn = nullptr;
#if defined(_WIN32)
#define KOVA_LIBRARY_FIND_(fn) fn = &::fn;
#else
#define KOVA_LIBRARY_FIND_(fn)                       \
  fn = reinterpret_cast<decltype(&::fn)>(find(#fn)); \
  complete = complete && fn != nullptr;
#endif
// The members of a library's table, and `fill`, which sets them from a function that finds a
// function's address by name (true when every one was found).
#define KOVA_LIBRARY_TABLE(list)                      \
  list(KOVA_LIBRARY_MEMBER_) template <typename Find> \
  bool fill([[maybe_unused]] const Find& find) {      \
    [[maybe_unused]] bool complete = true;            \
    list(KOVA_LIBRARY_FIND_) return complete;         \
  }

namespace kova::platform {

namespace detail {

template <typename Table>
const Table* loadTable([[maybe_unused]] const char* name) {
#if defined(_WIN32)
  static const Table linked = [] {
    Table t;
    t.fill(nullptr);
    return t;
  }();
  return &linked;
#else
  void* library = loadSharedLibrary(name);
  if (!library) return nullptr;
  auto table = std::make_unique<Table>();
  if (!table->fill([library](const char* fn) { return sharedLibrarySymbol(library, fn); }))
    return nullptr;
  return table.release();
#endif
}

}  // namespace detail

// The table of the library loaded under `name`, with every function found; null when the
// library cannot be loaded or lacks one of them. The first call for a name loads it, safely
// from any thread; the table (like the library) stays for the rest of the process.
template <typename Table>
const Table* loadLibraryFunctions(const std::string& name) {
  static std::mutex lock;
  // Never destroyed: tables are used up to the end of the process.
  static auto* tables = new std::map<std::string, const Table*>;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, added] = tables->try_emplace(name, nullptr);
  if (added) it->second = detail::loadTable<Table>(name.c_str());
  return it->second;
}

// The table of the library under its own name (Table::kName).
template <typename Table>
const Table* libraryFunctions() {
  static const Table* const table = loadLibraryFunctions<Table>(Table::kName);
  return table;
}

// The explanation of a refusal because a library cannot be loaded.
inline std::string cannotLoad(const char* library) {
  return std::string(library) + " cannot be loaded";
}

// Where a driver takes the libraries from: each under its own name, unless another name was
// given for it.
class Libraries {
 public:
  template <typename Table>
  const Table* get() const {
    if (instead_.empty()) return libraryFunctions<Table>();
    auto it = instead_.find(Table::kName);
    return it == instead_.end() ? libraryFunctions<Table>()
                                : loadLibraryFunctions<Table>(it->second);
  }
  // From now on the library `library` (by its own name) is loaded under `name`: for tests,
  // where a name that does not exist makes it one that cannot be loaded.
  void loadInstead(const std::string& library, std::string name) {
    instead_[library] = std::move(name);
  }

 private:
  std::map<std::string, std::string, std::less<>> instead_;
};

}  // namespace kova::platform
