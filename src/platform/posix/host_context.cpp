#include "platform/host_context.h"

namespace kova::platform {

// POSIX hosts pass contexts that the library made (K_Create_PrinterDC).
bool hostContextDpi(const void*, int&) {
  return false;
}

}  // namespace kova::platform
