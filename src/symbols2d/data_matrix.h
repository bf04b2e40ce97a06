// Data Matrix (ECC 200) symbols drawn by the printer, with serial increments or terminator mode.
#pragma once

#include "core/driver.h"

namespace kova::symbols2d {

// Record "W1c". x, y 0 to 9999; rotation 1 to 4; first multiplier 0 to 23, second 1 to 24;
// kind 200 only; format 0 only; rows and columns even, 0 to 144 (0: the printer chooses);
// mode A, B, C, D, N or T in either case; amount 0 to 99; data in the library's code page.
// 0, 2005 bad argument, 2006 data not ending in a digit for mode A or C, 2007 bad mode.
int bar2dDataMatrix(Driver& d, int x, int y, int rotation, int mul1, int mul2, int kind, int format,
                    int rows, int columns, char incMode, int amount, const char16_t* data);

}  // namespace kova::symbols2d
