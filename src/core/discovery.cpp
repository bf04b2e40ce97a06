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

// A text operation of the port library: index, area, size; the text's length.
using TextOp = int (platform::PortLibrary::*)(int, wchar_t*, int);

// The length of the list of all, once a search found `count` printers.
int listLength(Driver& d, int count, TextOp names) {
  return count == 0 ? 0 : (d.ports.*names)(kWholeList, nullptr, 0);
}

// The list of all into the host's area, sized by the length of the list.
int fillList(Driver& d, TextOp names, wchar_t* list, const Failure& empty) {
  int length = (d.ports.*names)(kWholeList, nullptr, 0);
  if (length == 0 || !list) return empty.code;
  (d.ports.*names)(kWholeList, list, length + 1);
  return 0;
}

// Fills one text when the caller's size is larger than the text needs, and then stores the
// needed length in the size; otherwise leaves area and size alone.
void fillWhenRoom(Driver& d, TextOp op, int index, wchar_t* area, int* size) {
  if (!size) return;
  int needed = (d.ports.*op)(index, nullptr, 0);
  if (needed < *size) {
    (d.ports.*op)(index, area, *size);
    *size = needed;
  }
}

}  // namespace

int getUSBBufferLen(Driver& d) {
  d.usb_count = d.ports.ChanUSBCount();
  return listLength(d, d.usb_count, &platform::PortLibrary::ChanUSBDeviceName);
}

int enumUSB(Driver& d, wchar_t* list) {
  return fillList(d, &platform::PortLibrary::ChanUSBDeviceName, list, err::kUsbListEmpty);
}

int getUSBDeviceInfo(Driver& d, int position, wchar_t* name, int* nameSize, wchar_t* info,
                     int* infoSize) {
  if (!inRange(position, 1, d.usb_count)) return err::kUsbPosition.code;
  fillWhenRoom(d, &platform::PortLibrary::ChanUSBDeviceName, position - 1, name, nameSize);
  fillWhenRoom(d, &platform::PortLibrary::ChanUSBDeviceInfo, position - 1, info, infoSize);
  return 0;
}

int createUSBPort(Driver& d, int position) {
  if (!inRange(position, 1, d.usb_count)) return err::kUsbPosition.code;
  std::u16string name = platform::utf8ToUtf16(std::to_string(position));
  return createPort(d, kUsbPortType, 0, name.c_str());
}

int getNetPrinterBufferLen(Driver& d) {
  d.net_count = d.ports.ChanNetCount();
  return listLength(d, d.net_count, &platform::PortLibrary::ChanNetPrinterName);
}

int enumNetPrinter(Driver& d, wchar_t* list) {
  return fillList(d, &platform::PortLibrary::ChanNetPrinterName, list, err::kNetListEmpty);
}

int createNetPort(Driver& d, int position) {
  if (!inRange(position, 1, d.net_count)) return err::kNetPosition.code;
  wchar_t area[kNetPortNameSize] = {};
  d.ports.ChanNetPortName(position - 1, area, kNetPortNameSize);
  return createPort(d, kNetPortType, 0, platform::wideToUtf16(area).c_str());
}

}  // namespace kova::core
