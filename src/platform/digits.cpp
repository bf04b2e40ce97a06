/*
 * Writes integers as decimal text, either at a fixed width with leading zeros or at their natural
 * length. The fixed forms clamp a value to the field, so a bad value cannot shift the fields after
 * it.
 */
#include "platform/digits.h"

#include <charconv>
#include <cstring>

namespace kova::platform {

void appendFixedDigits(std::string& out, int value, int width) {
  static constexpr unsigned kLimits[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
  if (width < 1 || width > 9) return;
  // The limit is 10 to the power of width: at width 4, 12345 becomes "9999" and -5 becomes "0000".
  // A width outside 1 to 9 has already returned with nothing appended.
  const unsigned limit = kLimits[width];
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  if (v >= limit) v = limit - 1;
  char digits[10];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(digits, static_cast<size_t>(width));
}

void appendDec4(std::string& out, int value) {
  char d[4];
  // The digits are in d before append reads it, because arguments are evaluated before the call.
  out.append(d, static_cast<size_t>(writeDec4(d, value) - d));
}

void appendDec3(std::string& out, int value) {
  char d[3];
  out.append(d, static_cast<size_t>(writeDec3(d, value) - d));
}

// Needs a width from 1 to 9, since otherwise s is empty and the loop would read past it; out must
// hold width + 1 characters.
static void writeFixed(int value, char* out, int width) {
  std::string s;
  appendFixedDigits(s, value, width);
  for (int i = 0; i < width; ++i) out[i] = s[static_cast<size_t>(i)];
  out[width] = '\0';
}

void On_Change4(int value, char* out) {
  writeFixed(value, out, 4);
}
void On_Change3(int value, char* out) {
  writeFixed(value, out, 3);
}

void appendDecimal(std::string& out, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits. It
  // adds no NUL, so res.ptr marks the end.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace kova::platform
