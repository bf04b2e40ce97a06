// The host's device-context object of K_Set_PrinterDC on systems whose hosts have one.
#pragma once

namespace kova::platform {

// The resolution (dots per inch) of the device context that a host's device-context object
// holds. On Windows the object is the application framework's, which keeps the handle right
// after its table pointer; only that handle is read. False where the system has no such objects
// or the handle is not a device context.
bool hostContextDpi(const void* object, int& dpi);

}  // namespace kova::platform
