// Codes, messages and captions of the two-dimensional symbols.
#pragma once

#include "core/failure.h"

namespace kova::symbols2d {

namespace err {
// QR Code, full and short form.
inline constexpr Failure kQrVariable{2731, L"Variable is error!"};
// The numeric and mode failures of the two QR forms share their texts, so the code is what tells a
// caller which form refused.
inline constexpr Failure kQrMNumeric{2722, L"The data must be numeric."};
inline constexpr Failure kQrMMode{2723, L"The variable for mode is error."};
inline constexpr Failure kQrANumeric{2732, L"The data must be numeric."};
inline constexpr Failure kQrAMode{2733, L"The variable for mode is error."};
// PDF417.
inline constexpr Failure kPdf417Variable{2021, L"Variable is error!"};
inline constexpr Failure kPdf417Rows{2022, L"The variable for row is error."};
inline constexpr Failure kPdf417Normal{2023, L"The variable for normal is error."};
// Counting up and counting down have separate codes under the same text.
inline constexpr Failure kPdf417NumericUp{2024, L"The data must be numeric."};
inline constexpr Failure kPdf417NumericDown{2025, L"The data must be numeric."};
inline constexpr Failure kPdf417Mode{2026, L"The variable for mode is error."};
// MaxiCode.
inline constexpr Failure kMaxiVariable{2001, L"Variable is error!"};
// Returned for mode A. Despite the text, the check looks at the last character alone: AB12 passes
// and 12AB does not.
inline constexpr Failure kMaxiNumericUp{2002, L"The data must be numeric."};
inline constexpr Failure kMaxiNumericDown{2003, L"The data must be numeric."};
inline constexpr Failure kMaxiMode{2004, L"The variable for mode is error."};
// Data Matrix.
inline constexpr Failure kDataMatrixVariable{2005, L"Variable is error!"};
// Modes A and C share this code, where MaxiCode has one for each direction.
inline constexpr Failure kDataMatrixNumeric{2006, L"The data must be numeric."};
inline constexpr Failure kDataMatrixMode{2007, L"The variable for mode is error."};
// RSS.
inline constexpr Failure kRssVariable{2701, L"Variable is error!"};
// Symbols drawn as pictures.
inline constexpr Failure kMaxiMvelVariable{2018, L"Variable is error!"};
inline constexpr Failure kPdf417MvelVariable{2019, L"Variable is error!"};
// Kept for a product of rows and columns that is too large, such as 32 x 29 = 928; a row count
// outside its own range gives 2019.
inline constexpr Failure kPdf417MvelCells{2020, L"columns or rows is error!"};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kQrM = L"On_Bar2d_QR_M()";
inline constexpr const wchar_t* kQrA = L"On_Bar2d_QR_A()";
inline constexpr const wchar_t* kPdf417 = L"On_Bar2d_PDF417()";
// Both MaxiCode entry points report under this caption, as the short one forwards to the other.
inline constexpr const wchar_t* kMaxi = L"On_Bar2d_Maxi()";
inline constexpr const wchar_t* kDataMatrix = L"K_Bar2d_DataMatrix()";
inline constexpr const wchar_t* kRss = L"K_Bar2d_RSS()";
inline constexpr const wchar_t* kBar2dPdf417Mvel = L"K_Bar2d_PDF417_Mvel()";
inline constexpr const wchar_t* kBar2dMaxiMvel = L"K_Bar2d_Maxi_Mvel()";
}  // namespace caption

}  // namespace kova::symbols2d
