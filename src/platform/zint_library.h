// zint, which encodes the symbols drawn as pictures and those of the preview.
#pragma once

#include <zint.h>

#include "platform/library_functions.h"

// clang-format off
#define KOVA_ZINT_FUNCTIONS(X) \
  X(ZBarcode_Create) \
  X(ZBarcode_Delete) \
  X(ZBarcode_Encode) \
  X(ZBarcode_Buffer_Vector) \
  X(ZBarcode_Encode_and_Buffer)
// clang-format on

namespace kova::platform {

struct Zint {
  static constexpr char kName[] = "libzint.so.2.11";
  KOVA_LIBRARY_TABLE(KOVA_ZINT_FUNCTIONS)
};

}  // namespace kova::platform
