/*
 * Builds readable texts from the code list and from what Driver::fail stored, without changing the
 * driver.
 */
#include "core/last_error.h"

#include "codes/codes.h"
#include "platform/unicode.h"

namespace kova::core {

const wchar_t* errorText(int code) {
  if (code == 0) return L"The call succeeded.";
  const CodeInfo* info = findCode(code);
  if (!info) return L"";
  // The list's text comes first, since it is present where the message alone does not explain the
  // code.
  return info->text ? info->text : info->message;
}

std::wstring lastErrorText(const Driver& d) {
  const LastError& e = d.lastError();
  if (e.code == 0) return {};
  std::wstring out = e.function.empty() ? L"a function" : e.function;
  out += L" returned " + std::to_wstring(e.code);
  if (const CodeInfo* info = findCode(e.code)) {
    out += L" (KOVA_E_";
    // Widened one character at a time, which suits plain ASCII names.
    for (const char* p = info->name; *p; ++p) out += static_cast<wchar_t>(*p);
    out += L')';
  }
  if (!e.message.empty()) out += L": " + e.message;
  if (!e.detail.empty()) out += L"; " + platform::utf16ToWide(platform::utf8ToUtf16(e.detail));
  return out;
}

}  // namespace kova::core
