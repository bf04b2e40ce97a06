/*
 * Keeps the calling thread's printer selection, builds the process driver on first use and
 * converts wide arguments.
 */
#include "api/entry.h"

#include "platform/unicode.h"
#include "preview/host.h"

namespace kova::api {

thread_local KovaPrinter* t_selected = nullptr;

void prepareDriver(Driver& d) {
  preview::addPreviewPort(d);
}

Driver& processDriver() {
  // Initialisation runs once even with racing threads, so the preview port is in place before any
  // caller gets the driver.
  static Driver& driver = []() -> Driver& {
    static Driver d;
    prepareDriver(d);
    return d;
  }();
  return driver;
}

WideArg::WideArg(const wchar_t* text) : null_(text == nullptr) {
  if (text) text_ = platform::wideToUtf16(text);
}

}  // namespace kova::api
