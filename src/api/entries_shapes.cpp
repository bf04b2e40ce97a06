// Exported functions of the label elements drawn as graphics: diagonals, ellipses, and Chinese
// text with its font files.
#include "api/entry.h"
#include "elements/chinese_font.h"
#include "elements/shapes.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace elements = kova::elements;

extern "C" {

// name is narrow and is passed on without conversion or copy here. direction stands where
// K_Draw_Ellipse() has fill, and both are ints, so the compiler cannot catch a mix-up.
KOVA_API int K_Draw_Diagonal(int module, int x, int y, int width, int height, int thickness,
                             int direction, const char* name) {
  return guarded([&] {
    return elements::drawDiagonal(currentDriver(), module, x, y, width, height, thickness,
                                  direction, name);
  });
}

KOVA_API int K_Draw_Ellipse(int module, int x, int y, int width, int height, int thickness,
                            int fill, const char* name) {
  return guarded([&] {
    return elements::drawEllipse(currentDriver(), module, x, y, width, height, thickness, fill,
                                 name);
  });
}

// directory goes on as the caller's pointer, with no test for null at this level.
KOVA_API int K_Open_ChineseFont(const char* directory) {
  return guarded([&] { return elements::openChineseFont(currentDriver(), directory); });
}

// module comes last here but first in the two drawing calls above. The name is converted to UTF-16
// for the duration of the call.
KOVA_API int K_Prn_Text_Chinese(int x, int y, int fontType, const wchar_t* name,
                                const wchar_t* /*text*/, int module) {
  return guarded([&] {
    return elements::prnTextChinese(currentDriver(), x, y, fontType, WideArg(name).get(), module);
  });
}

}  // extern "C"
