// Exported functions of the label elements: resident-font text, linear barcodes, lines, boxes.
#include "api/entry.h"
#include "elements/barcode.h"
#include "elements/lines.h"
#include "elements/text.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace elements = kova::elements;

extern "C" {

// Forwards text, barcode, line and box requests to the elements functions for the current driver.
// Wide strings pass through WideArg inside the guarded lambda, while numbers and char codes go on
// unchanged, so range checks belong to the functions called. The _MORVELL forms begin with the
// same parameters as their plain counterparts and append further ones after data.
KOVA_API int K_Prn_Text(int x, int y, int rotation, int font, int size, int hmul, int vmul,
                        char mode, int amount, const wchar_t* data) {
  return guarded([&] {
    return elements::prnText(currentDriver(), x, y, rotation, font, size, hmul, vmul, mode, amount,
                             WideArg(data).get());
  });
}

// Three separate WideArg temporaries exist here, and they live until prnTextMorvell has returned.
// The unused parameters are still forwarded, which keeps the positions of the later arguments
// fixed for callers. Unlike the narrow name of K_Print_Out_MORVELL, name is wide here and needs
// converting.
KOVA_API int K_Prn_Text_MORVELL(int x, int y, int rotation, int font, int size, int hmul, int vmul,
                                char unusedMode, int unusedAmount, const wchar_t* data, int kind,
                                const wchar_t* name, const wchar_t* text, int unusedValue,
                                int step) {
  return guarded([&] {
    return elements::prnTextMorvell(currentDriver(), x, y, rotation, font, size, hmul, vmul,
                                    unusedMode, unusedAmount, WideArg(data).get(), kind,
                                    WideArg(name).get(), WideArg(text).get(), unusedValue, step);
  });
}

// Order matters among the ints after type: 2, 5, 80 arrive as narrow 2, wide 5, height 80, and a
// swap would still compile.
KOVA_API int K_Prn_Barcode(int x, int y, int rotation, char type, int narrow, int wide, int height,
                           char mode, int amount, const wchar_t* data) {
  return guarded([&] {
    return elements::prnBarcode(currentDriver(), x, y, rotation, type, narrow, wide, height, mode,
                                amount, WideArg(data).get());
  });
}

KOVA_API int K_Prn_Barcode_MORVELL(int x, int y, int rotation, char type, int narrow, int wide,
                                   int height, char unusedMode, int unusedAmount,
                                   const wchar_t* data, int kind, const wchar_t* name,
                                   const wchar_t* text, int unusedValue, int step) {
  return guarded([&] {
    return elements::prnBarcodeMorvell(currentDriver(), x, y, rotation, type, narrow, wide, height,
                                       unusedMode, unusedAmount, WideArg(data).get(), kind,
                                       WideArg(name).get(), WideArg(text).get(), unusedValue, step);
  });
}

KOVA_API int K_Draw_Line(char mode, int x, int y, int width, int height) {
  return guarded([&] { return elements::drawLine(currentDriver(), mode, x, y, width, height); });
}

// The first five parameters match K_Draw_Line; the two thickness values follow, in the order
// given.
KOVA_API int K_Draw_Box(char mode, int x, int y, int width, int height, int thickness1,
                        int thickness2) {
  return guarded([&] {
    return elements::drawBox(currentDriver(), mode, x, y, width, height, thickness1, thickness2);
  });
}

}  // extern "C"
