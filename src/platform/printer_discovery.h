// What discovery found: the USB and network printers of the last search, where the searches
// look, and the texts the port library hands out about them.
#pragma once

#include <string>
#include <vector>

#include "platform/dns_sd.h"
#include "platform/usb_discovery.h"

namespace kova::platform {

// Where discovery looks. Tests point these at a fixture tree or a loopback responder.
struct DiscoverySettings {
  std::string sysfsRoot = "/sys";
  std::string devRoot = "/dev";
  DnsSdQuery query;
};

class Discovery {
 public:
  DiscoverySettings settings;

  // Search again; the number of printers found.
  int scanUsb();
  int scanNet();
  const std::vector<UsbPrinter>& usb() const { return usb_; }
  const std::vector<NetPrinter>& net() const { return net_; }

  // Texts of the last search, by 0-based index, or -1 for the list of all (one name a line,
  // lines joined by a line feed). An index outside the list gives an empty text.
  std::wstring usbName(int index) const;
  std::wstring usbInfo(int index) const;
  std::wstring netName(int index) const;
  std::wstring netPort(int index) const;

 private:
  std::vector<UsbPrinter> usb_;
  std::vector<NetPrinter> net_;
};

// Hands a text to a caller's area of `size` units: at most size - 1 units and a NUL (nothing
// when the area is null or size is not positive). Returns the text's full length in units.
int copyText(const std::wstring& text, wchar_t* area, int size);

}  // namespace kova::platform
