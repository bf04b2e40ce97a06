// Description records of the symbols drawn as pictures, as the tests fill them.
#pragma once

#include <cstring>

#include "kova/kova.h"

namespace kova::test {

// PDF417 with a row and column request, security level plus one (0 automatic) and the module
// width in dots (0: the default). The symbology word is left to the function.
inline KOVA_BARCODE_DESC pdf417Desc(int rows, int columns, int securityPlusOne,
                                    int moduleDots = 0) {
  KOVA_BARCODE_DESC d{};
  d.words[1] = moduleDots;
  d.words[3] = securityPlusOne;
  d.words[20] = rows;
  d.words[21] = columns;
  return d;
}

// MaxiCode in a mode, with the structured carrier fields of modes 2 and 3.
inline KOVA_BARCODE_DESC maxiDesc(int mode, const char* postal, int country, int service) {
  KOVA_BARCODE_DESC d{};
  d.words[4] = mode;
  d.words[5] = country;
  d.words[6] = service;
  std::memcpy(&d.words[8], postal, std::strlen(postal));
  return d;
}

}  // namespace kova::test
