// USB and network printer discovery: counting, listing, details, and opening a printer by its
// 1-based position in the list. Text areas are wchar_t; sizes count wchar_t units.
#pragma once

#include "core/driver.h"

namespace kova::core {

int getUSBBufferLen(Driver& d);
int enumUSB(Driver& d, wchar_t* list);
int getUSBDeviceInfo(Driver& d, int position, wchar_t* name, int* nameSize, wchar_t* info,
                     int* infoSize);
int createUSBPort(Driver& d, int position);
int getNetPrinterBufferLen(Driver& d);
int enumNetPrinter(Driver& d, wchar_t* list);
int createNetPort(Driver& d, int position);

}  // namespace kova::core
