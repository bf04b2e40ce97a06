// Codes, messages and captions of the graphics: rendering context, encoder, downloads and
// placement, BMP reading, image files and deletion.
#pragma once

#include "core/failure.h"

namespace kova::graphics {

namespace err {
// Rendering context.
inline constexpr Failure kNoContext{3000, L"The default printer DC is created failed."};
inline constexpr Failure kContextSet{3002, nullptr};
// BMP copy.
inline constexpr Failure kBmpSave{2687, L"nSave or pstrBMPFName is error."};
// BMP files and bitmaps in memory.
inline constexpr Failure kColorBmpVariable{2181, L"Variable is error!"};
inline constexpr Failure kColorBmpFormat{2182, L"The variable for format is error."};
inline constexpr Failure kColorBmpMemVariable{2201, L"Variable is error!"};
inline constexpr Failure kColorBmpMemFormat{2202, L"The variable for format is error."};
// The BMP reader.
inline constexpr Failure kBmpOpen{3040, L"Error opening file"};
inline constexpr Failure kBmpFileHeader{3041, L"Error reading file"};
inline constexpr Failure kBmpNotBmp{3042, L"Not a recognised BMP format file"};
inline constexpr Failure kBmpHeaderMemory{3043, L"Failed to allocate memory for DIB"};
inline constexpr Failure kBmpInfoHeader{3044, L"Error reading file"};
inline constexpr Failure kBmpOs2{3045, L"OS/2 style BMPs Not Supported"};
inline constexpr Failure kBmpMemory{3046, L"Failed to allocate memory for DIB"};
inline constexpr Failure kBmpColourTable{3047, L"Error reading file"};
inline constexpr Failure kBmpSeek{3048, L"Error reading file"};
inline constexpr Failure kBmpRows{3049, L"Error reading file"};
// PNG and JPEG pictures: a file of neither kind (nor BMP), or a kind of them that cannot be
// drawn.
inline constexpr Failure kPictureFormat{3083, L"The picture format is not supported."};
// Image files, placement and deletion.
inline constexpr Failure kGetGraphicVariable{2161, L"Variable is error!"};
inline constexpr Failure kGetGraphicOpen{2162, L"Cannot open %s file."};
inline constexpr Failure kGetGraphicFormat{2163, L"The variable for format is error."};
inline constexpr Failure kGetGraphicMemory{2164, L"Memory Alloc Failed."};
inline constexpr Failure kLoadGraphicVariable{2241, L"Variable is error!"};
inline constexpr Failure kDelGraphic{2061, L"The variable for graphic is error."};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kCreatePrinterDC = L"On_CreatePrinterDC()";
inline constexpr const wchar_t* kSetBmpSave = L"K_Set_BMPSave()";
inline constexpr const wchar_t* kReadBmpFile = L"On_ReadBMPFile()";
inline constexpr const wchar_t* kGetGraphicColorBmp = L"K_Get_Graphic_ColorBMP()";
inline constexpr const wchar_t* kGetGraphicColorBmpMem = L"K_Get_Graphic_ColorBMP_Mem()";
inline constexpr const wchar_t* kReadImageFile = L"On_ReadImageFile()";
inline constexpr const wchar_t* kGetGraphicImage = L"K_Get_Graphic_Image()";
inline constexpr const wchar_t* kGetGraphicImageMem = L"K_Get_Graphic_Image_Mem()";
inline constexpr const wchar_t* kGetGraphic = L"K_Get_Graphic()";
inline constexpr const wchar_t* kLoadGraphic = L"K_Load_Graphic()";
inline constexpr const wchar_t* kDelGraphic = L"K_Del_Graphic()";
}  // namespace caption

}  // namespace kova::graphics
