// USB printers: the usblp devices of sysfs (<root>/class/usbmisc/lpN) with their IEEE 1284
// device id, and the device nodes that open them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

struct UsbPrinter {
  std::string node;      // the device node, e.g. /dev/usb/lp0
  std::string deviceId;  // the whole IEEE 1284 device id, e.g. "MFG:ACME;MDL:L200;CMD:KOVA;"
};

// The usblp devices under sysfsRoot, in the order of their numbers (lp0, lp1, ..., lp10).
// A device's node is devRoot and the DEVNAME of its uevent (usb/lpN when it gives none).
std::vector<UsbPrinter> findUsbPrinters(const std::string& sysfsRoot, const std::string& devRoot);

// The value of the first of `keys` present in an IEEE 1284 device id ("" when none is).
std::string deviceIdField(std::string_view id, std::initializer_list<std::string_view> keys);

// The name a printer is listed by: manufacturer and model from its device id, then the node
// in parentheses ("ACME L200 (/dev/usb/lp0)"); the node alone when the id names neither.
std::string usbPrinterName(const UsbPrinter& printer);

}  // namespace kova::platform
