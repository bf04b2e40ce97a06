/*
 * Shows a message box with just an OK button, taking only the icon bits from the caller's style.
 */
#include "platform/message_sink.h"

#include <windows.h>

namespace kova::platform {

void showDefaultMessage(const wchar_t* text, const wchar_t* caption, int style) {
  const UINT icon = static_cast<UINT>(style) & MB_ICONMASK;
  MessageBoxW(nullptr, text, caption, MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace kova::platform
