// The IEEE 1284 device id of a USB printer, and the name a printer is listed by.
#include "platform/usb_discovery.h"

namespace kova::platform {

namespace {

// Strips spaces only, not tabs or line ends; text made of spaces becomes empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// The order of keys outranks the order in the id: with keys MDL and MODEL, "MODEL:B;MDL:A;" gives
// "A". The key comparison is case-sensitive, and a key that is present with an empty value ends
// the search with an empty result.
std::string deviceIdField(std::string_view id, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    std::string_view rest = id;
    while (!rest.empty()) {
      size_t semi = rest.find(';');
      std::string_view field = rest.substr(0, semi);
      // The last field may lack its semicolon; rest then becomes empty and ends the loop.
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
      size_t colon = field.find(':');
      if (colon == std::string_view::npos || trim(field.substr(0, colon)) != key) continue;
      return std::string(trim(field.substr(colon + 1)));
    }
  }
  return {};
}

// "MFG:A;MDL:B;" at node "n" gives "A B (n)"; when the id yields neither part, the node stands
// alone.
std::string usbPrinterName(const UsbPrinter& printer) {
  std::string maker = deviceIdField(printer.deviceId, {"MFG", "MANUFACTURER"});
  std::string model = deviceIdField(printer.deviceId, {"MDL", "MODEL"});
  std::string name = maker;
  if (!model.empty()) name += (name.empty() ? "" : " ") + model;
  if (name.empty()) return printer.node;
  return name + " (" + printer.node + ")";
}

}  // namespace kova::platform
