#include "core/text.h"

#include "platform/unicode.h"

namespace kova {

std::string toAnsi(Driver& d, std::u16string_view text) {
  return d.codepage.toAnsi(text);
}

std::string toLatin1(std::u16string_view text) {
  return platform::narrowLatin1(text);
}

const char* UTF8Convert(Driver& d, const char16_t* text) {
  d.utf8_scratch = platform::utf16ToUtf8(platform::view16(text));
  return d.utf8_scratch.c_str();
}

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasLineBreak(std::u16string_view text) {
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

}  // namespace kova
