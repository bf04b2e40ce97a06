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

}  // namespace kova
