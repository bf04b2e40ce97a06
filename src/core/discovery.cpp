#include "core/discovery.h"

#include <string>

#include "core/checks.h"
#include "core/connection.h"
#include "platform/unicode.h"

namespace kova::core {

namespace {

// The port library receives positions 0-based, and -1 for the list of all.
constexpr int kWholeList = -1;
// The port types of K_CreatePort that open by discovery.
constexpr int kUsbPortType = 4;
constexpr int kNetPortType = 5;
// The area K_CreateNetPort lets the port library fill with the printer's port name.
constexpr int kNetPortNameSize = 40;

// Fills one text through a port library operation when the caller's size is larger than the
// text needs, and then stores the needed length in the size; otherwise leaves both alone.
template <typename Op>
void fillWhenRoom(Op op, int index, wchar_t* area, int* size) {
  if (!size) return;
  int needed = op(index, nullptr, 0);
  if (needed < *size) {
    op(index, area, *size);
    *size = needed;
  }
}

}  // namespace

int getUSBBufferLen(Driver& d) {
  d.usb_count = d.ports.ChanUSBCount();
  if (d.usb_count == 0) return 0;
  return d.ports.ChanUSBDeviceName(kWholeList, nullptr, 0);
}

int enumUSB(Driver& d, wchar_t* list) {
  int length = d.ports.ChanUSBDeviceName(kWholeList, nullptr, 0);
  if (length == 0 || !list) return err::kUsbListEmpty.code;
  d.ports.ChanUSBDeviceName(kWholeList, list, length + 1);
  return 0;
}

int getUSBDeviceInfo(Driver& d, int position, wchar_t* name, int* nameSize, wchar_t* info,
                     int* infoSize) {
  if (!inRange(position, 1, d.usb_count)) return err::kUsbPosition.code;
  auto& ports = d.ports;
  fillWhenRoom([&](int i, wchar_t* a, int s) { return ports.ChanUSBDeviceName(i, a, s); },
               position - 1, name, nameSize);
  fillWhenRoom([&](int i, wchar_t* a, int s) { return ports.ChanUSBDeviceInfo(i, a, s); },
               position - 1, info, infoSize);
  return 0;
}

int createUSBPort(Driver& d, int position) {
  if (!inRange(position, 1, d.usb_count)) return err::kUsbPosition.code;
  std::u16string name = platform::utf8ToUtf16(std::to_string(position));
  return createPort(d, kUsbPortType, 0, name.c_str());
}

int getNetPrinterBufferLen(Driver& d) {
  d.net_count = d.ports.ChanNetCount();
  if (d.net_count == 0) return 0;
  return d.ports.ChanNetPrinterName(kWholeList, nullptr, 0);
}

int enumNetPrinter(Driver& d, wchar_t* list) {
  int length = d.ports.ChanNetPrinterName(kWholeList, nullptr, 0);
  if (length == 0 || !list) return err::kNetListEmpty.code;
  d.ports.ChanNetPrinterName(kWholeList, list, length + 1);
  return 0;
}

int createNetPort(Driver& d, int position) {
  if (!inRange(position, 1, d.net_count)) return err::kNetPosition.code;
  wchar_t area[kNetPortNameSize] = {};
  d.ports.ChanNetPortName(position - 1, area, kNetPortNameSize);
  return createPort(d, kNetPortType, 0, platform::wideToUtf16(area).c_str());
}

}  // namespace kova::core
