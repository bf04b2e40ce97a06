// The library's version, as a text or a number.
#pragma once

#include "core/driver.h"

namespace kova::core {

inline constexpr int kVersionNumber = 403;

const wchar_t* getDllVersion(Driver& d, int showMessage);
int getDllVersionA(Driver& d, int showMessage);

}  // namespace kova::core
