/*
 * Makes job bytes readable in test failures, and collects driver messages through a callback whose
 * user pointer is the collecting object.
 */
#include "support/escape.h"

#include <cstdio>

namespace kova::test {

std::string escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      // Doubled, so that a backslash in the job cannot pass for the start of an escape.
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void KOVA_CALL Messages::handler(const wchar_t* text, const wchar_t* caption, int style,
                                 void* user) {
  static_cast<Messages*>(user)->shown.push_back({text, caption, style});
}

}  // namespace kova::test
