// Exported functions of the two-dimensional symbols.
#include "api/entry.h"
#include "kova/kova.h"
#include "symbols2d/data_matrix.h"
#include "symbols2d/image_symbols.h"
#include "symbols2d/maxicode.h"
#include "symbols2d/pdf417.h"
#include "symbols2d/qr_code.h"
#include "symbols2d/rss.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace symbols2d = kova::symbols2d;

extern "C" {

// Twelve arguments are passed in the order of the signature, and chars convert silently to ints,
// so a misplaced multiplier, level or inputMode would still compile. Only data needs conversion,
// and its UTF-16 copy lasts until bar2dQrM() returns.
KOVA_API int K_Bar2d_QR_M(int x, int y, int rotation, char multiplier, int size, int model,
                          char level, int mask, char inputMode, char incMode, int amount,
                          const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dQrM(currentDriver(), x, y, rotation, multiplier, size, model, level,
                               mask, inputMode, incMode, amount, WideArg(data).get());
  });
}

// The short form takes no model, level, mask or inputMode, so incMode directly follows size. It
// calls a function of its own instead of going through K_Bar2d_QR_M().
KOVA_API int K_Bar2d_QR_A(int x, int y, int rotation, char multiplier, int size, char incMode,
                          int amount, const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dQrA(currentDriver(), x, y, rotation, multiplier, size, incMode, amount,
                               WideArg(data).get());
  });
}

// No rotation can be given here; K_Bar2d_PDF417_Ori() takes one.
KOVA_API int K_Bar2d_PDF417(int x, int y, int mul1, int mul2, char normal, int security, int ratio,
                            int rows, int columns, char incMode, int amount, const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dPdf417(currentDriver(), x, y, mul1, mul2, normal, security, ratio, rows,
                                  columns, incMode, amount, WideArg(data).get());
  });
}

// Differs from K_Bar2d_PDF417() by the rotation in third place. A change to the shared arguments
// has to be made in both entries.
KOVA_API int K_Bar2d_PDF417_Ori(int x, int y, int rotation, int mul1, int mul2, char normal,
                                int security, int ratio, int rows, int columns, char incMode,
                                int amount, const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dPdf417Ori(currentDriver(), x, y, rotation, mul1, mul2, normal, security,
                                     ratio, rows, columns, incMode, amount, WideArg(data).get());
  });
}

// postal, extension, country and service are plain ints, so their order is the only thing that
// tells them apart.
KOVA_API int K_Bar2d_Maxi(int x, int y, int postal, int extension, int country, int service,
                          char incMode, int amount, const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dMaxi(currentDriver(), x, y, postal, extension, country, service, incMode,
                                amount, WideArg(data).get());
  });
}

// The same arguments as K_Bar2d_Maxi() with rotation inserted after y, forwarded to a separate
// function.
KOVA_API int K_Bar2d_Maxi_Ori(int x, int y, int rotation, int postal, int extension, int country,
                              int service, char incMode, int amount, const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dMaxiOri(currentDriver(), x, y, rotation, postal, extension, country,
                                   service, incMode, amount, WideArg(data).get());
  });
}

// kind and format sit between the two multipliers and the rows and columns, an order the PDF417
// entries do not share.
KOVA_API int K_Bar2d_DataMatrix(int x, int y, int rotation, int mul1, int mul2, int kind,
                                int format, int rows, int columns, char incMode, int amount,
                                const wchar_t* data) {
  return guarded([&] {
    return symbols2d::bar2dDataMatrix(currentDriver(), x, y, rotation, mul1, mul2, kind, format,
                                      rows, columns, incMode, amount, WideArg(data).get());
  });
}

// Two wide strings are converted, each by its own WideArg, and both copies live until the call
// returns. A null second stays null, so it can be told from an empty string.
KOVA_API int K_Bar2d_RSS(int x, int y, int rotation, int multiplier, int size, char type,
                         int typeDigit, int segments, const wchar_t* data, const wchar_t* second) {
  return guarded([&] {
    return symbols2d::bar2dRss(currentDriver(), x, y, rotation, multiplier, size, type, typeDigit,
                               segments, WideArg(data).get(), WideArg(second).get());
  });
}

// data is wide and gets converted, while name is narrow and passes through as it is. module comes
// before the position, unlike in the entries above.
KOVA_API int K_Bar2d_PDF417_Mvel(int module, int x, int y, KOVA_BARCODE_DESC desc, int width,
                                 int height, const wchar_t* data, const char* name) {
  return guarded([&] {
    return symbols2d::bar2dPdf417Mvel(currentDriver(), module, x, y, desc, width, height,
                                      WideArg(data).get(), name);
  });
}

// Takes the same argument list as K_Bar2d_PDF417_Mvel(), so calling the wrong one of the two
// compiles without complaint.
KOVA_API int K_Bar2d_Maxi_Mvel(int module, int x, int y, KOVA_BARCODE_DESC desc, int width,
                               int height, const wchar_t* data, const char* name) {
  return guarded([&] {
    return symbols2d::bar2dMaxiMvel(currentDriver(), module, x, y, desc, width, height,
                                    WideArg(data).get(), name);
  });
}

}  // extern "C"
