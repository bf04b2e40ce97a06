// RSS (GS1 DataBar) symbols drawn by the printer.
#pragma once

#include "core/driver.h"

namespace kova::symbols2d {

// Record "W1k". x, y 0 to 9999; rotation 1 to 4; multiplier 0 to 9; size 0 to 999; type R, L,
// S, T, D or E (upper case); type digit 0 to 9; for type E segments per row, even, 0 to 22;
// data and the optional second data (null or empty: none) in the library's code page.
// 0 or 2701 bad argument.
int bar2dRss(Driver& d, int x, int y, int rotation, int multiplier, int size, char type,
             int typeDigit, int segments, const char16_t* data, const char16_t* second);

}  // namespace kova::symbols2d
