// Fixed-width decimal writers of the utility component.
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
inline void appendDec4(std::string& out, int value) {
  appendFixedDigits(out, value, 4);
}
inline void appendDec3(std::string& out, int value) {
  appendFixedDigits(out, value, 3);
}

// Appends value in decimal without leading zeros ("-" for negative values).
void appendDecimal(std::string& out, long long value);

}  // namespace kova::platform
