// Fixed-width decimal writers: four, three and any number of digits with leading zeros, and
// the digit pairs table the fast writers share.
#pragma once

#include <string>

namespace kova::platform {

// Writes exactly four decimal digits with leading zeros and a NUL (0 to 9999; 5 gives "0005").
// Callers refuse values outside the range before they get here; such a value is clamped so that
// the field never grows wider than four digits.
void On_Change4(int value, char* out);
// The same with exactly three digits (0 to 999; 7 gives "007").
void On_Change3(int value, char* out);

// Appends value as exactly `width` decimal digits (clamped to the largest that fits).
void appendFixedDigits(std::string& out, int value, int width);
// "00" to "99", two characters each.
inline constexpr auto kDigitPairs = [] {
  struct Table {
    char c[200];
  } t{};
  for (int i = 0; i < 100; ++i) {
    t.c[2 * i] = static_cast<char>('0' + i / 10);
    t.c[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// Writes exactly four (three) digits at out, without a NUL; returns the position after them.
// Values outside the field are clamped to it.
inline char* writeDec4(char* out, int value) {
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  if (v > 9999) v = 9999;
  const char* hi = kDigitPairs.c + 2 * (v / 100);
  const char* lo = kDigitPairs.c + 2 * (v % 100);
  out[0] = hi[0];
  out[1] = hi[1];
  out[2] = lo[0];
  out[3] = lo[1];
  return out + 4;
}
inline char* writeDec3(char* out, int value) {
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  if (v > 999) v = 999;
  const char* lo = kDigitPairs.c + 2 * (v % 100);
  out[0] = static_cast<char>('0' + v / 100);
  out[1] = lo[0];
  out[2] = lo[1];
  return out + 3;
}
// The four- and three-digit forms, used for every row, column and size field.
void appendDec4(std::string& out, int value);
void appendDec3(std::string& out, int value);

// Appends value in decimal without leading zeros ("-" for negative values).
void appendDecimal(std::string& out, long long value);

}  // namespace kova::platform
