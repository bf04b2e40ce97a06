// Linear barcodes: the printer draws the bars of the symbology named by the record type.
#pragma once

#include <string>
#include <string_view>

#include "codes/codes.h"
#include "core/driver.h"

namespace kova::elements {

// One barcode record of the type letter, narrow and wide bar widths 0 to 25 and height 0 to
// 999; increment mode A, B, C, D adds a serial-increment line of the amount, N nothing. The
// data is checked against the length and character rules of the symbology.
int prnBarcode(Driver& d, int x, int y, int rotation, char type, int narrow, int wide, int height,
               char mode, int amount, const char16_t* data);
// The MORVELL barcode record: no symbology checks; the data, or for data kinds 1 to 5 a field
// reference or a command (type E writes the data before them), with the field definition line
// of kinds 1 and 2 before it.
int prnBarcodeMorvell(Driver& d, int x, int y, int rotation, char type, int narrow, int wide,
                      int height, char unusedMode, int unusedAmount, const char16_t* data, int kind,
                      const char16_t* name, const char16_t* text, int unusedValue, int step);

// The refusal of the symbology's rules for the data, or null when the data passes them (also
// the type's refusal when the letter names no symbology). `letter` receives the record type.
const Failure* barcodeDataRule(char type, std::u16string_view data, char& letter);

}  // namespace kova::elements
