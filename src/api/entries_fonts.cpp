// Exported functions of the rendered text: TrueType text as graphics and soft fonts.
#include "api/entry.h"
#include "fonts/soft_font.h"
#include "fonts/truetype_text.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace fonts = kova::fonts;

extern "C" {

// Forwards soft-font creation, soft-font text and several TrueType text variants to the fonts
// functions. Face names and texts are converted through WideArg, whereas the char name parameter
// is passed on as the caller's own pointer. The TrueType variants differ in where they insert
// extra ints, so their argument lists are not interchangeable even where a mixed-up call would
// compile. The font structure in K_Make_SoftFont arrives by value, which makes its size and layout
// part of the binary interface.
KOVA_API int K_Make_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                             int resolution, KOVA_LOGFONTW font, const wchar_t* text, int module) {
  return guarded([&] {
    return fonts::makeSoftFont(currentDriver(), x, y, rotation, fontNumber, hmul, vmul, resolution,
                               font, WideArg(text).get(), module);
  });
}

// Text output takes fontNumber in the same fourth position as K_Make_SoftFont, but no font
// description, resolution or module.
KOVA_API int K_Prn_Text_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                                 const wchar_t* text) {
  return guarded([&] {
    return fonts::prnTextSoftFont(currentDriver(), x, y, rotation, fontNumber, hmul, vmul,
                                  WideArg(text).get());
  });
}

// Two string types meet here: face and text are wide and converted, name is narrow and handed on
// as is. The conversions last until prnTextTrueType returns.
KOVA_API int K_Prn_Text_TrueType(int x, int y, int height, const wchar_t* face, int rotation,
                                 int weight, int italic, int underline, int strikeout,
                                 const char* name, const wchar_t* text, int module) {
  return guarded([&] {
    return fonts::prnTextTrueType(currentDriver(), x, y, height, WideArg(face).get(), rotation,
                                  weight, italic, underline, strikeout, name, WideArg(text).get(),
                                  module);
  });
}

// Width comes between height and face, which moves each later parameter one place along from
// K_Prn_Text_TrueType.
KOVA_API int K_Prn_Text_TrueType_W(int x, int y, int height, int width, const wchar_t* face,
                                   int rotation, int weight, int italic, int underline,
                                   int strikeout, const char* name, const wchar_t* text,
                                   int module) {
  return guarded([&] {
    return fonts::prnTextTrueTypeW(currentDriver(), x, y, height, width, WideArg(face).get(),
                                   rotation, weight, italic, underline, strikeout, name,
                                   WideArg(text).get(), module);
  });
}

// The parameter list is that of K_Prn_Text_TrueType with one more int, unused, ahead of module. It
// is forwarded as well, so module must stay the last argument: a call ending in 0, 1 passes unused
// 0 and module 1.
KOVA_API int K_Prn_Text_TrueType_Uni(int x, int y, int height, const wchar_t* face, int rotation,
                                     int weight, int italic, int underline, int strikeout,
                                     const char* name, const wchar_t* text, int unused,
                                     int module) {
  return guarded([&] {
    return fonts::prnTextTrueTypeUni(currentDriver(), x, y, height, WideArg(face).get(), rotation,
                                     weight, italic, underline, strikeout, name,
                                     WideArg(text).get(), unused, module);
  });
}

// Delegates to the exported K_Prn_Text_TrueType_Uni, which already supplies the guard, the driver
// lookup and the string conversions, so none is repeated here. A change to that function changes
// this one too.
KOVA_API int K_Prn_Text_TrueType_UniB(int x, int y, int height, const wchar_t* face, int rotation,
                                      int weight, int italic, int underline, int strikeout,
                                      const char* name, const wchar_t* text, int unused,
                                      int module) {
  return K_Prn_Text_TrueType_Uni(x, y, height, face, rotation, weight, italic, underline, strikeout,
                                 name, text, unused, module);
}

// Here blackOnWhite stands between strikeout and name, and module is no longer last: spacing and
// the two reserved values follow it and are passed on too.
KOVA_API int K_Prn_Text_TrueType_Mvel(int x, int y, int height, int width, const wchar_t* face,
                                      int rotation, int weight, int italic, int underline,
                                      int strikeout, int blackOnWhite, const char* name,
                                      const wchar_t* text, int module, int spacing, int reserved1,
                                      int reserved2) {
  return guarded([&] {
    return fonts::prnTextTrueTypeMvel(currentDriver(), x, y, height, width, WideArg(face).get(),
                                      rotation, weight, italic, underline, strikeout, blackOnWhite,
                                      name, WideArg(text).get(), module, spacing, reserved1,
                                      reserved2);
  });
}

// Takes two coordinate pairs before height. A call starting 10, 20, 110, 60 means x1 110 and y1 60
// here, while K_Prn_Text_TrueType_Mvel would read the same numbers as height 110 and width 60.
// From height onwards the two lists agree.
KOVA_API int K_Prn_Text_TrueType_Mvel2(int x0, int y0, int x1, int y1, int height, int width,
                                       const wchar_t* face, int rotation, int weight, int italic,
                                       int underline, int strikeout, int blackOnWhite,
                                       const char* name, const wchar_t* text, int module,
                                       int spacing, int reserved1, int reserved2) {
  return guarded([&] {
    return fonts::prnTextTrueTypeMvel2(currentDriver(), x0, y0, x1, y1, height, width,
                                       WideArg(face).get(), rotation, weight, italic, underline,
                                       strikeout, blackOnWhite, name, WideArg(text).get(), module,
                                       spacing, reserved1, reserved2);
  });
}

}  // extern "C"
