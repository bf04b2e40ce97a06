// USB printers on Windows: the device interfaces of the USB printing class, found through
// SetupAPI, with their IEEE 1284 device ids. The system is read through a source, so that the
// listing can be tested with a made-up one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/usb_discovery.h"

namespace kova::platform::win {

class UsbPrinterSource {
 public:
  virtual ~UsbPrinterSource() = default;
  // The device-interface paths of the USB printers present.
  virtual std::vector<std::wstring> interfaces() = 0;
  // The printer's answer to the request for its IEEE 1284 device id ("" when it gives none).
  virtual std::string deviceIdAnswer(const std::wstring& path) = 0;
};

// The device id in a printer's answer: a 2-byte big-endian length (that counts itself), then
// the id. A length beyond the answer is cut to it.
std::string deviceIdOfAnswer(const uint8_t* answer, size_t size);

// The printers of a source, ordered by interface path; each opens by that path.
std::vector<UsbPrinter> listUsbPrinters(UsbPrinterSource& source);

// The source that asks SetupAPI and the printers themselves.
std::unique_ptr<UsbPrinterSource> systemUsbPrinters();

}  // namespace kova::platform::win
