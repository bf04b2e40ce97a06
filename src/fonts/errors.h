// Codes, messages and captions of the rendered text: the TrueType renderer and soft fonts.
#pragma once

#include "core/failure.h"

namespace kova::fonts {

namespace err {
inline constexpr Failure kTrueTypeVariable{2421, L"Variable is error!"};
inline constexpr Failure kSoftFontParameter{2385, L"Parameter Error!!"};
inline constexpr Failure kSoftFontMaking{2386, L"DownLoad Font Making False!!"};
inline constexpr Failure kSendBufFull{2387, nullptr};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kTextTrueType = L"On_Text_TrueType()";
inline constexpr const wchar_t* kMakeSoftFont = L"K_Make_SoftFont()";
inline constexpr const wchar_t* kPrnTextSoftFont = L"K_Prn_Text_SoftFont()";
}  // namespace caption

}  // namespace kova::fonts
