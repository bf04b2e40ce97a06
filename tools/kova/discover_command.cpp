// kova discover: lists the printers discovery finds, each by the PORT that opens it.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "core/discovery.h"
#include "options.h"
#include "platform/unicode.h"
#include "port_text.h"

namespace kova::cli {

namespace {

const char kUsage[] =
    "usage: kova discover [--usb] [--net] [options]\n"
    "  Lists the printers found, each with the PORT that 'kova print --to' takes.\n"
    "  Without --usb or --net both searches are made.\n"
    "  --usb                 USB printers: reads the system's device lists, sends nothing\n"
    "  --net                 network printers: sends a multicast DNS query (DNS-SD, to\n"
    "                        224.0.0.251 port 5353) to the local network and lists the\n"
    "                        printers that answer\n"
    "options of the USB search:\n"
    "  --sysfs DIR           where the device lists are (default /sys)\n"
    "  --dev DIR             where the device nodes are (default /dev)\n"
    "options of the network search:\n"
    "  --wait MS             how long answers are collected (1 to 60000 ms, default 1000)\n"
    "  --query ADDRESS       the IPv4 address the query goes to (default 224.0.0.251)\n"
    "  --port N              the port it goes to (default 5353)\n"
    "  --interface ADDRESS   the IPv4 address of the interface the query leaves by\n";

// What a wrong argument is answered with.
const char kShortUsage[] =
    "usage: kova discover [--usb] [--net] [options]\n"
    "  'kova discover --help' explains the options\n";

std::string utf8(const std::wstring& text) {
  return platform::utf16ToUtf8(platform::wideToUtf16(text));
}

// Four numbers 0 to 255 joined by dots.
bool isIpv4(const std::string& text) {
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The last part runs to the end of the text, so surplus text is not overlooked: "1.2.3.4.5"
    // leaves "4.5" as the fourth part, which is no whole number.
    const size_t end = part < 3 ? text.find('.', start) : text.size();
    // A missing dot is tested first, because the subtraction would otherwise work on npos. The
    // length limit refuses padded parts such as "0001"; an empty part fails in wholeNumber.
    if (end == std::string::npos || end - start > 3 ||
        !wholeNumber(text.substr(start, end - start), 0, 255))
      return false;
    start = end + 1;
  }
  return true;
}

bool isFolder(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as one; a path that does not exist
  // gives false.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A text of the last search, by 0-based index.
using FoundText = int (platform::PortLibrary::*)(int index, wchar_t* buffer, int size);
std::string found(Driver& d, FoundText copy, int index) {
  // Asks twice: without a buffer the call gives the length, and one more character is reserved for
  // the terminator; the second call fills the buffer. The vector starts zeroed, so the text is
  // terminated in any case.
  std::vector<wchar_t> text(static_cast<size_t>((d.ports.*copy)(index, nullptr, 0) + 1));
  (d.ports.*copy)(index, text.data(), static_cast<int>(text.size()));
  return utf8(text.data());
}

void listUsb(Driver& d) {
  // Must run before the rest: the count and the texts read below belong to the last search.
  core::getUSBBufferLen(d);
  std::printf("USB printers: %d\n", d.usb_count);
  for (int i = 0; i < d.usb_count; ++i) {
    // Ports are numbered from 1 while the texts are indexed from 0, so the first printer is index
    // 0 and port number 1.
    const std::string port = tools::portText({tools::kUsbPort, std::to_string(i + 1), -1});
    std::printf("  %s  %s\n", port.c_str(),
                found(d, &platform::PortLibrary::ChanUSBDeviceName, i).c_str());
    const std::string info = found(d, &platform::PortLibrary::ChanUSBDeviceInfo, i);
    // The empty string is padded to the width of the port text, which puts the device information
    // directly under the device name. A printer without information gets no second line.
    if (!info.empty()) std::printf("  %*s  %s\n", static_cast<int>(port.size()), "", info.c_str());
  }
}

void listNet(Driver& d) {
  // As with USB, the search comes before its count and texts. Here the port is made from the name
  // found, not from a position in the list.
  core::getNetPrinterBufferLen(d);
  std::printf("Network printers: %d\n", d.net_count);
  for (int i = 0; i < d.net_count; ++i)
    std::printf(
        "  %s  %s\n",
        tools::portText({tools::kNetPort, found(d, &platform::PortLibrary::ChanNetPortName, i), -1})
            .c_str(),
        found(d, &platform::PortLibrary::ChanNetPrinterName, i).c_str());
}

}  // namespace

// Checks every argument before it searches, so a wrong one sends nothing to the network. The
// settings go straight into the driver, which the two list functions then search with.
int discoverCommand(const std::vector<std::string>& args) {
  std::string error;
  auto o = parseOptions(args, {"--sysfs", "--dev", "--wait", "--query", "--port", "--interface"},
                        {"--usb", "--net"}, &error);
  // Tested before the help flag: an unknown option ends the parsing, so it is reported even when
  // --help is also given.
  if (!o) return usageError("discover", error, kShortUsage);
  if (o->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!o->positional.empty())
    return usageError("discover", "unexpected argument " + o->positional[0], kShortUsage);
  // Each search runs if it is named or if the other is not. With neither flag or with both, both
  // run; --usb alone turns the network search off.
  const bool usb = o->has("--usb") || !o->has("--net");
  const bool net = o->has("--net") || !o->has("--usb");

  Driver d;
  // A reference into the driver, so the assignments below take effect without a further call. An
  // option not given keeps the value already there.
  platform::DiscoverySettings& where = d.ports.discoverySettings();
  for (const char* name : {"--sysfs", "--dev"}) {
    if (!o->has(name)) continue;
    if (!usb)
      return usageError("discover", std::string(name) + " is for the USB search", kShortUsage);
    if (!isFolder(o->value(name)))
      return usageError("discover", std::string(name) + " " + o->value(name) + " is not a folder",
                        kShortUsage);
  }
  where.sysfsRoot = o->value("--sysfs", where.sysfsRoot);
  where.devRoot = o->value("--dev", where.devRoot);
  // An option of a search that will not run is refused rather than ignored, as with the folders
  // above.
  for (const char* name : {"--wait", "--query", "--port", "--interface"})
    if (o->has(name) && !net)
      return usageError("discover", std::string(name) + " is for the network search", kShortUsage);
  for (const char* name : {"--query", "--interface"})
    if (o->has(name) && !isIpv4(o->value(name)))
      return usageError(
          "discover",
          std::string(name) + " must be an IPv4 address, not \"" + o->value(name) + "\"",
          kShortUsage);
  where.query.address = o->value("--query", where.query.address);
  where.query.interface = o->value("--interface", where.query.interface);
  // Ties an option to its range and to the setting it fills, so both numbers share one check and
  // one message.
  struct Limit {
    const char* name;
    long long low, high;
    int* value;
  };
  for (const Limit& l : {Limit{"--wait", 1, 60000, &where.query.waitMs},
                         Limit{"--port", 1, 65535, &where.query.port}}) {
    if (!o->has(l.name)) continue;
    // The upper limits are far below the largest int, so the cast further down cannot lose digits.
    const auto v = wholeNumber(o->value(l.name), l.low, l.high);
    if (!v)
      return usageError("discover",
                        std::string(l.name) + " must be " + std::to_string(l.low) + " to " +
                            std::to_string(l.high) + ", not \"" + o->value(l.name) + "\"",
                        kShortUsage);
    *l.value = static_cast<int>(*v);
  }

  if (usb) listUsb(d);
  if (net) {
    // Goes to stderr so that stdout carries only the list, and comes before the search, which may
    // wait for answers up to the time set by --wait.
    std::fprintf(stderr, "kova discover: asking the network: a DNS-SD query to %s port %d\n",
                 where.query.address.c_str(), where.query.port);
    std::fflush(stderr);
    listNet(d);
  }
  return 0;
}

}  // namespace kova::cli
