// MaxiCode symbols drawn by the printer: the structured carrier header (postal code, its
// extension, country code, class of service) and the data, with serial increments or
// terminator mode.
#pragma once

#include "core/driver.h"

namespace kova::symbols2d {

// Record "u" with rotation 1 to 4. x, y 0 to 9999; postal code 0 to 99999; extension 0 to
// 9999; country code and class of service 0 to 999; mode A, B, C, D, N or T in either case;
// amount 0 to 99; data in the library's code page (null is empty data).
// 0, 2001 bad argument, 2002 or 2003 data not ending in a digit for mode A or C, 2004 bad mode.
int bar2dMaxiOri(Driver& d, int x, int y, int rotation, int postal, int extension, int country,
                 int service, char incMode, int amount, const char16_t* data);
// The same with rotation 1.
int bar2dMaxi(Driver& d, int x, int y, int postal, int extension, int country, int service,
              char incMode, int amount, const char16_t* data);

}  // namespace kova::symbols2d
