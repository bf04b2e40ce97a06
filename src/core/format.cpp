/*
 * Splits a small number into two digits, written to an area or appended to a line.
 */
#include "core/format.h"

namespace kova {

namespace {

void writeTwo(int value, int base, char* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  if (value < 0 || value > 99) return;
  out[0] = kDigits[value / base];
  // 42 in base 16 gives 2 and 10, so "2a".
  out[1] = kDigits[value % base];
  out[2] = '\0';
}

}  // namespace

void FormatDec2(int value, char* out) {
  writeTwo(value, 10, out);
}
void FormatHex2(int value, char* out) {
  writeTwo(value, 16, out);
}

void appendDec2(std::string& line, int value) {
  // Zeroed, so a refused value appends an empty string.
  char buf[3] = {};
  FormatDec2(value, buf);
  line += buf;
}

void appendHex2(std::string& line, int value) {
  char buf[3] = {};
  FormatHex2(value, buf);
  line += buf;
}

}  // namespace kova
