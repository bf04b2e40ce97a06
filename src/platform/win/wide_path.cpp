/*
 * Converts text between the UTF-8 of the program and the wide strings of Windows by way of UTF-16,
 * and wraps a few small system services.
 */
#include "platform/win/wide_path.h"

#include <winsock2.h>
// After winsock2.h:
#include <windows.h>

#include "platform/clock.h"
#include "platform/unicode.h"

namespace kova::platform {

namespace win {

std::wstring widePath(std::string_view utf8) {
  return utf16ToWide(utf8ToUtf16(utf8));
}

std::string utf8Path(std::wstring_view wide) {
  return utf16ToUtf8(wideToUtf16(wide));
}

std::string errorText(unsigned long code) {
  wchar_t* text = nullptr;
  // Windows allocates the text, hence the LocalFree below; inserts are ignored because no
  // arguments are passed for placeholders such as %1.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
    wide.pop_back();
  if (wide.empty()) return "error " + std::to_string(code);
  return utf8Path(wide);
}

bool startWinsock() {
  WSADATA data;
  // Winsock counts its starts, so calling this again for a later connection is allowed.
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

}  // namespace win

int64_t monotonicMs() {
  return static_cast<int64_t>(GetTickCount64());
}

}  // namespace kova::platform
