// Exported functions of printer discovery.
#include "api/entry.h"
#include "core/discovery.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
namespace core = kova::core;

extern "C" {

// Exposes USB and network printer discovery as two parallel sets of calls: a buffer length, a list
// written to the caller's buffer, and a port created by position. The length calls pass 0 as the
// fallback, so a caller cannot tell a failure from a length of 0.
KOVA_API int K_GetUSBBufferLen(void) {
  return kova::api::guardedOr(0, [] { return core::getUSBBufferLen(currentDriver()); });
}

KOVA_API int K_EnumUSB(wchar_t* list) {
  return guarded([&] { return core::enumUSB(currentDriver(), list); });
}

// Both sizes travel as pointers, unchecked here, so core can read and update the caller's own
// variables.
KOVA_API int K_GetUSBDeviceInfo(int position, wchar_t* name, int* nameSize, wchar_t* info,
                                int* infoSize) {
  return guarded([&] {
    return core::getUSBDeviceInfo(currentDriver(), position, name, nameSize, info, infoSize);
  });
}

// The position goes on without any shift of base: 1 reaches core as 1.
KOVA_API int K_CreateUSBPort(int position) {
  return guarded([&] { return core::createUSBPort(currentDriver(), position); });
}

KOVA_API int K_GetNetPrinterBufferLen(void) {
  return kova::api::guardedOr(0, [] { return core::getNetPrinterBufferLen(currentDriver()); });
}

KOVA_API int K_EnumNetPrinter(wchar_t* list) {
  return guarded([&] { return core::enumNetPrinter(currentDriver(), list); });
}

KOVA_API int K_CreateNetPort(int position) {
  return guarded([&] { return core::createNetPort(currentDriver(), position); });
}

}  // extern "C"
