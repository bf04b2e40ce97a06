/*
 * Lists USB printers by walking the usbmisc class folder of sysfs. Each entry named lpN yields a
 * device node, built from its uevent text, and a device id read from its parent device's
 * attribute. Entries are gathered with their numbers, sorted, and returned without them. Nothing
 * here opens a device node, and a file that cannot be read only leaves its text empty.
 */
#include "platform/usb_discovery.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kova::platform {

namespace fs = std::filesystem;

namespace {

// A device id is at most a few hundred bytes; anything beyond this is not read.
constexpr size_t kMaxAttribute = 4096;

std::string readAttribute(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxAttribute, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail state, yet gcount still tells how many
  // bytes arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0'))
    text.pop_back();
  return text;
}

// The number of an "lpN" entry, or -1 for any other name.
long lpNumber(const std::string& name) {
  if (name.size() < 3 || name.compare(0, 2, "lp") != 0) return -1;
  long n = 0;
  auto r = std::from_chars(name.data() + 2, name.data() + name.size(), n);
  // The number must reach the end of the name: "lp3x" stops early and "lp-1" parses as negative,
  // so both give -1.
  if (r.ec != std::errc() || r.ptr != name.data() + name.size() || n < 0) return -1;
  return n;
}

// The node named by the uevent's DEVNAME, when it is a plain relative path.
std::string nodeName(const fs::path& device, const std::string& entry) {
  std::string uevent = readAttribute(device / "uevent");
  std::string_view rest = uevent;
  while (!rest.empty()) {
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    if (line.substr(0, 8) != "DEVNAME=") continue;
    fs::path name(std::string(line.substr(8)));
    // An absolute name would replace devRoot when the paths are joined, and a ".." part could
    // climb out of it. A refused name falls through to later lines, then to the default.
    bool plain = !name.empty() && name.is_relative();
    for (const auto& part : name)
      if (part == "..") plain = false;
    if (plain) return name.string();
  }
  return "usb/" + entry;
}

}  // namespace

std::vector<UsbPrinter> findUsbPrinters(const std::string& sysfsRoot, const std::string& devRoot) {
  std::vector<std::pair<long, UsbPrinter>> found;
  std::error_code ec;
  fs::path classDir = fs::path(sysfsRoot) / "class" / "usbmisc";
  // The error code form does not throw: a missing class folder gives an empty list, and an error
  // midway ends the walk with what was found so far.
  for (fs::directory_iterator it(classDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    long number = lpNumber(entry);
    if (number < 0) continue;
    UsbPrinter p;
    p.node = (fs::path(devRoot) / nodeName(it->path(), entry)).string();
    p.deviceId = readAttribute(it->path() / "device" / "ieee1284_id");
    found.emplace_back(number, std::move(p));
  }
  // Directory order is unspecified, and sorting by name would put lp10 before lp2.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UsbPrinter> printers;
  for (auto& f : found) printers.push_back(std::move(f.second));
  return printers;
}

}  // namespace kova::platform
