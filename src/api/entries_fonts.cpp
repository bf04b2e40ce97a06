// Exported functions of the rendered text: soft fonts.
#include "api/entry.h"
#include "fonts/soft_font.h"
#include "kova/kova.h"

using kova::api::guarded;
using kova::api::processDriver;
using kova::api::WideArg;
namespace fonts = kova::fonts;

extern "C" {

KOVA_API int K_Make_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                             int resolution, KOVA_LOGFONTW font, const wchar_t* text, int module) {
  return guarded([&] {
    return fonts::makeSoftFont(processDriver(), x, y, rotation, fontNumber, hmul, vmul, resolution,
                               font, WideArg(text).get(), module);
  });
}

KOVA_API int K_Prn_Text_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                                 const wchar_t* text) {
  return guarded([&] {
    return fonts::prnTextSoftFont(processDriver(), x, y, rotation, fontNumber, hmul, vmul,
                                  WideArg(text).get());
  });
}

}  // extern "C"
