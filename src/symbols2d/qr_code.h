// QR Code symbols drawn by the printer: the full form with model, error-correction level,
// mask and input mode, and the short form without them. The data travels as UTF-8.
#pragma once

#include "core/driver.h"

namespace kova::symbols2d {

// Record "W1D": x, y 0 to 9999; rotation 1 to 4; multiplier index 0 to 61 into "0"-"9",
// "A"-"Z", "a"-"z"; size 0 to 999; model 1 or 2 (else no model group); level H, Q, M, L in
// either case (else no parameter group); mask 0 to 8 (else no digit); input mode A, a, M, m
// (else "A"); increment mode A, B, C, D, N with amount 0 to 99.
// 0, 2731 bad argument, 2723 bad increment mode, 2722 data not ending in a digit for A or C.
int bar2dQrM(Driver& d, int x, int y, int rotation, char multiplier, int size, int model,
             char level, int mask, char inputMode, char incMode, int amount, const char16_t* data);

// Record "W1d": as above with the multiplier character itself ("1"-"9", "A"-"Z", "a"-"z").
// 0, 2731 bad argument, 2733 bad increment mode, 2732 data not ending in a digit for A or C.
int bar2dQrA(Driver& d, int x, int y, int rotation, char multiplier, int size, char incMode,
             int amount, const char16_t* data);

}  // namespace kova::symbols2d
