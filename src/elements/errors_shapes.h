// Codes, messages and captions of the diagonals and ellipses drawn as graphics and of the
// Chinese font files.
#pragma once

#include "core/failure.h"

namespace kova::elements {

namespace err {
inline constexpr Failure kDiagonalVariable{2101, L"Variable is error!"};
inline constexpr Failure kEllipseVariable{2121, L"Variable is error!"};
inline constexpr Failure kPatternThickness{3030, L"The nThinkness is error!"};
inline constexpr Failure kPatternBrush{3031, L"The brush is created fail!"};
inline constexpr Failure kPatternPen{3032, L"The pen is created fail!"};
inline constexpr Failure kChineseFontVariable{2261, L"Variable is error!"};
// One code a font file, in the order the files are opened.
inline constexpr Failure kChineseFontOpen[7] = {
    {2262, L"File open failed."}, {2263, L"File open failed."}, {2264, L"File open failed."},
    {2265, L"File open failed."}, {2266, L"File open failed."}, {2267, L"File open failed."},
    {2268, L"File open failed."},
};
inline constexpr Failure kChineseTextVariable{2401, L"Variable is error!"};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kDrawDiagonal = L"K_Draw_Diagonal()";
inline constexpr const wchar_t* kDrawEllipse = L"K_Draw_Ellipse()";
inline constexpr const wchar_t* kGetPattern = L"On_Get_Pattern()";
inline constexpr const wchar_t* kOpenChineseFont = L"K_Open_ChineseFont()";
inline constexpr const wchar_t* kPrnTextChinese = L"K_Prn_Text_Chinese()";
}  // namespace caption

}  // namespace kova::elements
