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
// Writes exactly four (three) digits at out, without a NUL; returns the position after them.
char* writeDec4(char* out, int value);
char* writeDec3(char* out, int value);
// The four- and three-digit forms, used for every row, column and size field.
void appendDec4(std::string& out, int value);
void appendDec3(std::string& out, int value);

// Appends value in decimal without leading zeros ("-" for negative values).
void appendDecimal(std::string& out, long long value);

}  // namespace kova::platform
