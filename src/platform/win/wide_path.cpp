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

bool startWinsock() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

}  // namespace win

int64_t monotonicMs() {
  return static_cast<int64_t>(GetTickCount64());
}

}  // namespace kova::platform
