// The text conversions every text-taking function uses.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova {

// The caller's text in the library's code page, with composite checking ("?" for characters
// the code page lacks).
std::string toAnsi(Driver& d, std::u16string_view text);
// The standard library's narrowing: U+0000 to U+00FF kept as one byte, the text ends before
// the first character above U+00FF.
std::string toLatin1(std::u16string_view text);
// The text as NUL-terminated UTF-8; the pointer stays valid until the next call.
const char* UTF8Convert(Driver& d, const char16_t* text);

// The letter arguments (modes, types, units) are single bytes; only a to z and A to Z change.
char asciiUpper(char c);
char asciiLower(char c);

// True when a caller's text holds a CR, LF or STX. A CR or LF would end the record or line it is
// written into, and an STX starts a command (inside a record as well: STX "T" takes a field's
// data), so record data, names and texts may hold none of them.
bool hasCommandBytes(std::u16string_view text);
bool hasCommandBytes(std::string_view text);

}  // namespace kova
