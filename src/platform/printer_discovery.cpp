/*
 * Keeps the printers of the last USB and network search and turns them into display texts. A scan
 * replaces its own list and leaves the other alone; the text methods read these lists without
 * searching, so an index is good only until the next scan of that kind. All four share one
 * selection routine and differ in the field they pass to it.
 */
#include "platform/printer_discovery.h"

#include <algorithm>
#include <climits>

#include "platform/unicode.h"

namespace kova::platform {

namespace {

// Texts from devices and the network are shown to people and joined by line feeds: control
// characters in them become "?".
std::wstring displayText(const std::string& utf8) {
  std::wstring text = utf16ToWide(utf8ToUtf16(utf8));
  // A line feed inside a name would otherwise look like an extra printer in the joined list.
  for (wchar_t& c : text)
    if (c < 0x20 || c == 0x7F) c = L'?';
  return text;
}

// Index -1 joins the texts with no trailing line feed, so an empty list and a bad index both give
// an empty text.
template <typename List, typename Fn>
std::wstring pick(const List& list, int index, Fn text) {
  if (index == -1) {
    std::wstring all;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) all += L'\n';
      all += text(list[i]);
    }
    return all;
  }
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return text(list[static_cast<size_t>(index)]);
}

}  // namespace

int Discovery::scanUsb() {
  usb_ = findUsbPrinters(settings.sysfsRoot, settings.devRoot);
  return static_cast<int>(usb_.size());
}

int Discovery::scanNet() {
  net_ = browseNetPrinters(settings.query);
  return static_cast<int>(net_.size());
}

std::wstring Discovery::usbName(int index) const {
  return pick(usb_, index, [](const UsbPrinter& p) { return displayText(usbPrinterName(p)); });
}

std::wstring Discovery::usbInfo(int index) const {
  return pick(usb_, index, [](const UsbPrinter& p) { return displayText(p.deviceId); });
}

std::wstring Discovery::netName(int index) const {
  return pick(net_, index, [](const NetPrinter& p) { return displayText(p.name); });
}

std::wstring Discovery::netPort(int index) const {
  return pick(net_, index, [](const NetPrinter& p) { return displayText(p.address); });
}

// "ABCDE" into an area of 4 stores "ABC" and a NUL but returns 5, so a result of size or more
// tells the caller that the text was cut.
int copyText(const std::wstring& text, wchar_t* area, int size) {
  int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
  if (area && size > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), n, area);
    area[n] = L'\0';
  }
  return length;
}

}  // namespace kova::platform
