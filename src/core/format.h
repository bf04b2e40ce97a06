// Two-digit writers of the driver core.
#pragma once

#include <string>

namespace kova {

// Writes 0 to 99 as two decimal digits and a NUL (7 gives "07"); above 99 writes nothing, and
// the output keeps what it held.
void FormatDec2(int value, char* out);
// The same in base 16 with lower-case digits (10 gives "0a", 99 gives "63").
void FormatHex2(int value, char* out);

// Append the two digits to a line (nothing for values outside 0 to 99).
void appendDec2(std::string& line, int value);
void appendHex2(std::string& line, int value);

}  // namespace kova
