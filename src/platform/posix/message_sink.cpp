/*
 * Writes a host message to standard error as one UTF-8 line, caption first; a null text comes out
 * empty.
 */
#include "platform/message_sink.h"

#include <cstdio>
#include <string>

#include "platform/unicode.h"

namespace kova::platform {

void showDefaultMessage(const wchar_t* text, const wchar_t* caption, int) {
  std::string line =
      utf16ToUtf8(wideToUtf16(caption)) + ": " + utf16ToUtf8(wideToUtf16(text)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace kova::platform
