// Codes, messages and captions of the printer and label settings.
#pragma once

#include "core/failure.h"

namespace kova::settings {

namespace err {
inline constexpr Failure kHeat{2481, L"The variable for heat is error."};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kSetDarkness = L"K_Set_Darkness()";
}  // namespace caption

}  // namespace kova::settings
