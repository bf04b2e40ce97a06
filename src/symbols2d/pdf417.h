// PDF417 symbols drawn by the printer, with serial increments or terminator mode.
#pragma once

#include "core/driver.h"

namespace kova::symbols2d {

// Record "z" with rotation 1. x, y 0 to 9999; multipliers 0 to 25 (the second is written
// first); normal F or truncated T in either case; security level 0 to 8; ratio 0 to 99; rows 0
// or 3 to 90; columns 0 to 30; mode A, B, C, D, N or T (terminator mode, the amount is the
// terminator code) in either case; amount 0 to 99; data in the library's code page.
// 0, 2021 bad argument, 2022 bad rows, 2023 bad normal letter, 2024 or 2025 data not ending in
// a digit for mode A or C, 2026 bad mode.
int bar2dPdf417(Driver& d, int x, int y, int mul1, int mul2, char normal, int security, int ratio,
                int rows, int columns, char incMode, int amount, const char16_t* data);
// The same with rotation 1 to 4.
int bar2dPdf417Ori(Driver& d, int x, int y, int rotation, int mul1, int mul2, char normal,
                   int security, int ratio, int rows, int columns, char incMode, int amount,
                   const char16_t* data);

}  // namespace kova::symbols2d
