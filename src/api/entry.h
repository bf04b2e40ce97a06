// Helpers of the exported entry points: the process-wide driver, wide-text arguments, and a
// guard that keeps every C++ exception inside the library.
#pragma once

#include <new>
#include <optional>
#include <string>

#include "codes/codes.h"
#include "core/commands.h"
#include "core/driver.h"

namespace kova::api {

// The driver a printer object holds.
Driver& printerDriver(KovaPrinter* p);

// Gives a driver of an exported printer the port kinds of the layers above the platform.
void prepareDriver(Driver& d);

// The process printer: the driver of every thread that has selected no other.
Driver& processDriver();

// The calling thread's printer (K_Use_Printer), or null for the process printer.
extern thread_local KovaPrinter* t_selected;

// The driver the calling thread's K_ calls act on.
inline Driver& currentDriver() {
  KovaPrinter* p = t_selected;
  return p ? printerDriver(p) : processDriver();
}

// A wide-text argument converted once into UTF-16; null stays null.
class WideArg {
 public:
  explicit WideArg(const wchar_t* text);
  const char16_t* get() const { return null_ ? nullptr : text_.c_str(); }

 private:
  bool null_;
  std::u16string text_;
};

// Runs an entry's body; an exception (only running out of memory can raise one) becomes the
// out-of-memory code, or the given fallback for functions that return no code.
template <typename Fn>
int guarded(Fn&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return err::kMemoryAlloc.code;
  }
}

template <typename T, typename Fn>
T guardedOr(T fallback, Fn&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

template <typename Fn>
void guardedVoid(Fn&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace kova::api
