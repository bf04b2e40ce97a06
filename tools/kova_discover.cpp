// Lists the printers that discovery finds: the USB printers with their device ids, and the
// network printers that answer on the local network.
//
//   kova_discover [--usb-only | --net-only] [--sysfs DIR] [--dev DIR]
//                 [--query ADDRESS] [--port PORT] [--interface ADDRESS] [--wait MS]
//
// --sysfs and --dev change where USB printers are looked for (default /sys and /dev);
// --query and --port send the network query elsewhere than 224.0.0.251 port 5353;
// --interface picks the interface multicast leaves by; --wait sets how long answers are
// collected, in milliseconds (default 1000).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/discovery.h"
#include "platform/unicode.h"

namespace {

using kova::Driver;
namespace core = kova::core;
namespace platform = kova::platform;

std::string utf8(const std::wstring& text) {
  return platform::utf16ToUtf8(platform::wideToUtf16(text));
}

int usage() {
  std::fprintf(
      stderr,
      "usage: kova_discover [--usb-only | --net-only] [--sysfs DIR] [--dev DIR]\n"
      "                     [--query ADDRESS] [--port PORT] [--interface ADDRESS] [--wait MS]\n");
  return 2;
}

void listUsb(Driver& d) {
  int length = core::getUSBBufferLen(d);
  std::printf("USB printers: %d\n", d.usb_count);
  if (length == 0) return;
  for (int position = 1; position <= d.usb_count; ++position) {
    int nameSize = d.ports.ChanUSBDeviceName(position - 1, nullptr, 0) + 1;
    int infoSize = d.ports.ChanUSBDeviceInfo(position - 1, nullptr, 0) + 1;
    std::vector<wchar_t> name(static_cast<size_t>(nameSize)), info(static_cast<size_t>(infoSize));
    core::getUSBDeviceInfo(d, position, name.data(), &nameSize, info.data(), &infoSize);
    std::printf("  %d  %s\n     %s\n", position, utf8(name.data()).c_str(),
                utf8(info.data()).c_str());
  }
}

void listNet(Driver& d) {
  core::getNetPrinterBufferLen(d);
  std::printf("Network printers: %d\n", d.net_count);
  for (int position = 1; position <= d.net_count; ++position) {
    std::vector<wchar_t> name(
        static_cast<size_t>(d.ports.ChanNetPrinterName(position - 1, nullptr, 0) + 1));
    wchar_t port[40] = {};
    d.ports.ChanNetPrinterName(position - 1, name.data(), static_cast<int>(name.size()));
    d.ports.ChanNetPortName(position - 1, port, 40);
    std::printf("  %d  %s  at %s\n", position, utf8(name.data()).c_str(), utf8(port).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Driver d;
  platform::DiscoverySettings& where = d.ports.discoverySettings();
  bool usb = true, net = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--usb-only") {
      net = false;
    } else if (arg == "--net-only") {
      usb = false;
    } else if (arg == "--sysfs" && hasValue) {
      where.sysfsRoot = argv[++i];
    } else if (arg == "--dev" && hasValue) {
      where.devRoot = argv[++i];
    } else if (arg == "--query" && hasValue) {
      where.query.address = argv[++i];
    } else if (arg == "--port" && hasValue) {
      where.query.port = std::atoi(argv[++i]);
    } else if (arg == "--interface" && hasValue) {
      where.query.interface = argv[++i];
    } else if (arg == "--wait" && hasValue) {
      where.query.waitMs = std::atoi(argv[++i]);
    } else {
      return usage();
    }
  }
  if (usb) listUsb(d);
  if (net) listNet(d);
  return 0;
}
