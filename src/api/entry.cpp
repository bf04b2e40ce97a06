#include "api/entry.h"

#include "platform/unicode.h"

namespace kova::api {

thread_local KovaPrinter* t_selected = nullptr;

Driver& processDriver() {
  static Driver driver;
  return driver;
}

WideArg::WideArg(const wchar_t* text) : null_(text == nullptr) {
  if (text) text_ = platform::wideToUtf16(text);
}

}  // namespace kova::api
