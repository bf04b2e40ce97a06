/*
 * Converts callers' UTF-16 text to bytes and tests text for bytes that would break a record. The
 * driver supplies the code page and the UTF-8 buffer; the other functions keep no state.
 */
#include "core/text.h"

#include "core/commands.h"
#include "platform/unicode.h"

namespace kova {

std::string toAnsi(Driver& d, std::u16string_view text) {
  return d.codepage.toAnsi(text);
}

std::string toLatin1(std::u16string_view text) {
  return platform::narrowLatin1(text);
}

// The driver has one scratch string, so copy the first result before converting a second text.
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

namespace {

// Empty text passes as holding no command bytes.
template <typename Char>
bool holdsCommandBytes(std::basic_string_view<Char> text) {
  for (Char c : text)
    if (c == Char('\r') || c == Char('\n') || c == Char(cmd::kStx)) return true;
  return false;
}

}  // namespace

bool hasCommandBytes(std::u16string_view text) {
  return holdsCommandBytes(text);
}
bool hasCommandBytes(std::string_view text) {
  return holdsCommandBytes(text);
}

}  // namespace kova
