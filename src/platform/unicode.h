// Conversions between the string forms of the library: wide strings at the exported interface
// (UTF-32 on Linux, UTF-16 on Windows), UTF-16 inside, UTF-8 for paths and QR Code data, and the
// standard library's one-byte narrowing.
#pragma once

#include <string>
#include <string_view>

namespace kova::platform {

// Wide text to UTF-16. Values that are not Unicode scalar values (on Windows: unpaired
// surrogates) become U+FFFD.
std::u16string wideToUtf16(const wchar_t* text);
std::u16string wideToUtf16(std::wstring_view text);
// UTF-16 to wide text, for texts handed back to the host.
std::wstring utf16ToWide(std::u16string_view text);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// The narrowing of the standard library in its default locale: U+0000 to U+00FF become the
// byte of the same value; the text ends before the first character above U+00FF.
std::string narrowLatin1(std::u16string_view text);

// Length of a NUL-terminated UTF-16 text (0 for null).
size_t length16(const char16_t* text);
inline std::u16string_view view16(const char16_t* text) {
  return text ? std::u16string_view(text, length16(text)) : std::u16string_view();
}

}  // namespace kova::platform
