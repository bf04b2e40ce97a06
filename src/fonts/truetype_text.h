// TrueType text as graphics: a line of text rendered into a 1-bit picture, encoded as PCX,
// downloaded under the caller's graphic name and placed on the label; at its own size, or
// stretched to fill a box.
#pragma once

#include "core/driver.h"
#include "fonts/text_render.h"

namespace kova::fonts {

// The worker of the exports that place the text at its own size, with its top-left corner at
// column x and row y (0 to 9999). The text is taken from the ANSI-form slot when it is given
// (converted to the library's code page, so that characters the page lacks become "?"), else
// from the wide-form slot (rendered as it is). Module 1 or 2 ("A" or "B"). Returns 0; 2421 for
// a position out of range, a null or empty name, both texts null, a module other than 1 or 2,
// or renderer arguments the renderer refuses; 3000, 3070, 3080, 3081. Nothing is appended
// unless it returns 0.
int On_Text_TrueType(Driver& d, int x, int y, const RendererArgs& args, const char* name,
                     const char16_t* ansiText, const char16_t* wideText, int module);
// The same, the rendered picture stretched onto a canvas of the box from (x0, y0) to (x1, y1),
// x1 above x0 and y1 above y0 (2421 otherwise).
int On_Text_TrueType_Box(Driver& d, int x0, int y0, int x1, int y1, const RendererArgs& args,
                         const char* name, const char16_t* ansiText, const char16_t* wideText,
                         int module);

// The exports. Every one fills the renderer arguments it does not take with width 0, black on
// white, spacing 0 and the reserved arguments 0.
// K_Prn_Text_TrueType: the text in ANSI form.
int prnTextTrueType(Driver& d, int x, int y, int height, const char16_t* face, int rotation,
                    int weight, int italic, int underline, int strikeout, const char* name,
                    const char16_t* text, int module);
// K_Prn_Text_TrueType_W: the same with the character width.
int prnTextTrueTypeW(Driver& d, int x, int y, int height, int width, const char16_t* face,
                     int rotation, int weight, int italic, int underline, int strikeout,
                     const char* name, const char16_t* text, int module);
// K_Prn_Text_TrueType_Uni and K_Prn_Text_TrueType_UniB: the text in wide form; `unused` is
// accepted and ignored.
int prnTextTrueTypeUni(Driver& d, int x, int y, int height, const char16_t* face, int rotation,
                       int weight, int italic, int underline, int strikeout, const char* name,
                       const char16_t* text, int unused, int module);
// K_Prn_Text_TrueType_Mvel: wide form with every renderer argument.
int prnTextTrueTypeMvel(Driver& d, int x, int y, int height, int width, const char16_t* face,
                        int rotation, int weight, int italic, int underline, int strikeout,
                        int blackOnWhite, const char* name, const char16_t* text, int module,
                        int spacing, int reserved1, int reserved2);
// K_Prn_Text_TrueType_Mvel2: the same stretched onto the box from (x0, y0) to (x1, y1).
int prnTextTrueTypeMvel2(Driver& d, int x0, int y0, int x1, int y1, int height, int width,
                         const char16_t* face, int rotation, int weight, int italic, int underline,
                         int strikeout, int blackOnWhite, const char* name, const char16_t* text,
                         int module, int spacing, int reserved1, int reserved2);

}  // namespace kova::fonts
