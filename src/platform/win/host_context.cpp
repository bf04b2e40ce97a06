#include "platform/host_context.h"

#include <windows.h>

namespace kova::platform {

bool hostContextDpi(const void* object, int& dpi) {
  if (!object) return false;
  // The framework's object: its table pointer, then the device-context handle.
  const HDC handle = static_cast<const HDC*>(object)[1];
  const DWORD type = handle ? GetObjectType(handle) : 0;
  if (type != OBJ_DC && type != OBJ_MEMDC && type != OBJ_ENHMETADC) return false;
  dpi = GetDeviceCaps(handle, LOGPIXELSY);
  return dpi > 0;
}

}  // namespace kova::platform
