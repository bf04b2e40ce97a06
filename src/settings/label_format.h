// Label-format settings: lines of set_buf that shape the next label.
#pragma once

#include "core/driver.h"

namespace kova::settings {

// "H" and the heat 0 to 20 as two digits, for the next label.
int setDarkness(Driver& d, int heat);

}  // namespace kova::settings
