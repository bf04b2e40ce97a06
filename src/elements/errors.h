// Codes, messages and captions of the label elements. Each group belongs to one kind of
// element; further elements add their own group.
#pragma once

#include "core/failure.h"

namespace kova::elements {

namespace err {
// Resident-font text
inline constexpr Failure kTextVariable{2381, L"Variable is error!"};
inline constexpr Failure kTextNumericUp{2382, L"The data must be numeric."};
inline constexpr Failure kTextNumericDown{2383, L"The data must be numeric."};
inline constexpr Failure kTextMode{2384, L"The variable for mode is error."};

// Linear barcodes
inline constexpr Failure kBarcodeVariable{2341, L"Variable is error!"};
// Reached only with 11 characters, because the length is tested first: "1234567890A" gives 2342,
// while "12345" gives 2343.
inline constexpr Failure kUpcANumeric{2342, L"The data for UPC-A must be numeric."};
// A UPC-A symbol has twelve digits, the last a check digit; the caller passes the eleven before
// it.
inline constexpr Failure kUpcALength{2343,
                                     L"A string of Barcode UPC-A must be 11 characters in length."};
// Six characters that are not all digits, such as "12345X", for type C.
inline constexpr Failure kUpcENumeric{2344, L"The data for UPC-E must be numeric."};
inline constexpr Failure kUpcELength{2345,
                                     L"A string of Barcode UPC-E must be 6 characters in length."};
// For type D. Types J and L have the same message under 2351 and 2354, so the code tells which
// type letter was refused.
inline constexpr Failure kI25DNumeric{2346, L"The data for I25 must be numeric."};
inline constexpr Failure kEan13Numeric{2347, L"The data for EAN-13 must be numeric."};
// The twelve digits before the check digit of EAN-13; passing all thirteen is refused with this
// code.
inline constexpr Failure kEan13Length{
    2348, L"A string of Barcode EAN-13 must be 12 characters in length."};
inline constexpr Failure kEan8Numeric{2349, L"The data for EAN-8 must be numeric."};
// As with EAN-13, the data excludes the check digit: seven digits pass and eight are refused.
inline constexpr Failure kEan8Length{2350,
                                     L"A string of Barcode EAN-8 must be 7 characters in length."};
inline constexpr Failure kI25JNumeric{2351, L"The data for I25 must be numeric."};
inline constexpr Failure kPlesseyNumeric{2352, L"The data for PLESSEY must be numeric."};
inline constexpr Failure kPlesseyLength{
    2353, L"A string of Barcode PLESSEY must be 14 characters in length."};
inline constexpr Failure kI25LNumeric{2354, L"The data for I25 must be numeric."};
inline constexpr Failure kUpc2Numeric{2355, L"The data for UPC2 must be numeric."};
// Type M: "123" or an empty text gives this code, "1X" gives 2355.
inline constexpr Failure kUpc2Length{2356,
                                     L"A string of Barcode UPC2 must be 2 characters in length."};
inline constexpr Failure kUpc5Numeric{2357, L"The data for UPC5 must be numeric."};
// Type N differs from M only in its length of five, so "12" passes for M and is refused here.
inline constexpr Failure kUpc5Length{2358,
                                     L"A string of Barcode UPC5 must be 5 characters in length."};
// Type P has no length rule, so only a character outside 0 to 9 leads here.
inline constexpr Failure kPostnetNumeric{2359, L"The data for POSTNET must be numeric."};
inline constexpr Failure kUcc128Numeric{2360, L"The data for UCC/EAN Code 128 must be numeric."};
// Type Q needs one digit more than type R: 18 digits pass for R and give 2361 for Q.
inline constexpr Failure kUcc128Length{
    2361, L"A string of Barcode UCC/EAN Code 128 must be 19 characters in length."};
inline constexpr Failure kKmartNumeric{2362,
                                       L"The data for UCC/EAN Code 128 K-MART must be numeric."};
// Type R: 19 digits, the right count for Q, are refused with this code.
inline constexpr Failure kKmartLength{
    2363, L"A string of Barcode UCC/EAN Code 128 K-MART must be 18 characters in length."};
// Type S has no length rule; the digits are all that is tested.
inline constexpr Failure kMatrix25Numeric{2364, L"The data for Matrix 2 5 must be numeric."};
inline constexpr Failure kFimCharacter{2365, L"The data for FIM must be numeric."};
// Type V takes a single character. Empty data ends here too, since the length is tested before the
// letter.
inline constexpr Failure kFimLength{2366,
                                    L"A string of Barcode FIM must be 1 characters in length."};
// For a type that is no letter, such as "7", or a letter without a table entry, such as "U".
inline constexpr Failure kBarcodeType{2367, L"The variable for type is error."};
// Mode A needs only the last character to be a digit: for type A, "AB12" passes and "12AB" is
// refused.
inline constexpr Failure kBarcodeNumericUp{2368, L"The data must be numeric."};
// The same test for mode C, under its own code so that the caller can tell the direction. Modes B
// and D skip it.
inline constexpr Failure kBarcodeNumericDown{2369, L"The data must be numeric."};
// prnBarcode accepts the modes A, B, C, D and N in either case.
inline constexpr Failure kBarcodeMode{2370, L"The variable for mode is error."};

// Lines and boxes
inline constexpr Failure kBoxVariable{2081, L"Variable is error!."};
// drawBox accepts A and N in either case; other letters give this code.
inline constexpr Failure kBoxMode{2082, L"The variable for mode is error!."};
// Covers position and size together: a width of 10000 or an x of -1 does not fit the four-digit
// fields.
inline constexpr Failure kLineVariable{2141, L"Variable is error!."};
// The same mode rule as for boxes, with a separate code so that the number alone names the call.
inline constexpr Failure kLineMode{2142, L"The variable for mode is error!."};

// Diagonals and ellipses drawn as graphics
inline constexpr Failure kDiagonalVariable{2101, L"Variable is error!"};
// errors_shapes.h defines this and the other shape and Chinese font names in the same namespace.
// One source file cannot include both headers, and the definitions must stay identical.
inline constexpr Failure kEllipseVariable{2121, L"Variable is error!"};
inline constexpr Failure kPatternThickness{3030, L"The nThinkness is error!"};
inline constexpr Failure kPatternBrush{3031, L"The brush is created fail!"};
inline constexpr Failure kPatternPen{3032, L"The pen is created fail!"};

// Chinese font files
inline constexpr Failure kChineseFontVariable{2261, L"Variable is error!"};
// One code a font file, in the order the files are opened.
inline constexpr Failure kChineseFontOpen[7] = {
    {2262, L"File open failed."}, {2263, L"File open failed."}, {2264, L"File open failed."},
    {2265, L"File open failed."}, {2266, L"File open failed."}, {2267, L"File open failed."},
    {2268, L"File open failed."},
};
// Shared by the position, fontType, module and name checks of prnTextChinese, so the code alone
// does not tell which argument was refused.
inline constexpr Failure kChineseTextVariable{2401, L"Variable is error!"};
}  // namespace err

namespace caption {
// Resident-font text
inline constexpr const wchar_t* kPrnText = L"K_Prn_Text()";
inline constexpr const wchar_t* kPrnTextMorvell = L"K_Prn_Text_MORVELL()";
// Linear barcodes
inline constexpr const wchar_t* kPrnBarcode = L"K_Prn_Barcode()";
// Passed to the checks and to putFieldRecord, so a failure in either step carries the same
// caption.
inline constexpr const wchar_t* kPrnBarcodeMorvell = L"K_Prn_Barcode_MORVELL()";
// Lines and boxes
inline constexpr const wchar_t* kDrawLine = L"K_Draw_Line()";
// Used for refused arguments and again by putRecord when the record does not fit.
inline constexpr const wchar_t* kDrawBox = L"K_Draw_Box()";
// Diagonals and ellipses
inline constexpr const wchar_t* kDrawDiagonal = L"K_Draw_Diagonal()";
inline constexpr const wchar_t* kDrawEllipse = L"K_Draw_Ellipse()";
inline constexpr const wchar_t* kGetPattern = L"On_Get_Pattern()";
// Chinese font files
inline constexpr const wchar_t* kOpenChineseFont = L"K_Open_ChineseFont()";
// Also handed to downloadAndPlace, so the download step works under the public call's caption.
inline constexpr const wchar_t* kPrnTextChinese = L"K_Prn_Text_Chinese()";
}  // namespace caption

}  // namespace kova::elements
