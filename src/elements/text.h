// Text in the printer's resident fonts.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::elements {

// Where and how a line of resident-font text is printed. Fonts 0 to 8 have no size; font 9
// takes a size 0 to 999; fonts 11 and 12 take a size 0 to 9.
struct TextPlace {
  int x = 0;
  int y = 0;
  int rotation = 1;
  int font = 0;
  int size = 0;
  int hmul = 1;
  int vmul = 1;
};

// One text record; mode A, B, C, D adds a serial-increment line of the amount, M mirrors the
// record, N adds nothing.
int prnText(Driver& d, int x, int y, int rotation, int font, int size, int hmul, int vmul,
            char mode, int amount, const char16_t* data);
// The MORVELL text record: the data, or for data kinds 1 to 5 a field reference or a command,
// with the field definition line of kinds 1 and 2 before it.
int prnTextMorvell(Driver& d, int x, int y, int rotation, int font, int size, int hmul, int vmul,
                   char unusedMode, int unusedAmount, const char16_t* data, int kind,
                   const char16_t* name, const char16_t* text, int unusedValue, int step);

}  // namespace kova::elements
