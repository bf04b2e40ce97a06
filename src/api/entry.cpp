#include "api/entry.h"

#include "platform/unicode.h"
#include "preview/host.h"

namespace kova::api {

thread_local KovaPrinter* t_selected = nullptr;

void prepareDriver(Driver& d) {
  // Port kind 14: a preview folder, drawn with the driver's preview profile.
  d.ports.opener().setKindOpener(
      14, [&d](const std::string& folder, std::unique_ptr<platform::Port>& port) {
        return preview::openPreviewPort(folder, preview::state(d).profile, port);
      });
}

Driver& processDriver() {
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
