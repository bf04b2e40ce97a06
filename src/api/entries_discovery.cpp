// Exported functions of printer discovery.
#include "api/entry.h"
#include "core/discovery.h"
#include "kova/kova.h"

using kova::api::guarded;
using kova::api::processDriver;
namespace core = kova::core;

extern "C" {

KOVA_API int K_GetUSBBufferLen(void) {
  return kova::api::guardedOr(0, [] { return core::getUSBBufferLen(processDriver()); });
}

KOVA_API int K_EnumUSB(wchar_t* list) {
  return guarded([&] { return core::enumUSB(processDriver(), list); });
}

KOVA_API int K_GetUSBDeviceInfo(int position, wchar_t* name, int* nameSize, wchar_t* info,
                                int* infoSize) {
  return guarded([&] {
    return core::getUSBDeviceInfo(processDriver(), position, name, nameSize, info, infoSize);
  });
}

KOVA_API int K_CreateUSBPort(int position) {
  return guarded([&] { return core::createUSBPort(processDriver(), position); });
}

KOVA_API int K_GetNetPrinterBufferLen(void) {
  return kova::api::guardedOr(0, [] { return core::getNetPrinterBufferLen(processDriver()); });
}

KOVA_API int K_EnumNetPrinter(wchar_t* list) {
  return guarded([&] { return core::enumNetPrinter(processDriver(), list); });
}

KOVA_API int K_CreateNetPort(int position) {
  return guarded([&] { return core::createNetPort(processDriver(), position); });
}

}  // extern "C"
