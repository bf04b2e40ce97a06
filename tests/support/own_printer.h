// A printer object of a test's own, selected for the calling thread while it lives.
#pragma once

#include "kova/kova.h"

namespace kova::test {

struct OwnPrinter {
  KovaPrinter* p = K_New_Printer();
  KovaPrinter* before = K_Use_Printer(p);
  OwnPrinter() = default;
  OwnPrinter(const OwnPrinter&) = delete;
  OwnPrinter& operator=(const OwnPrinter&) = delete;
  ~OwnPrinter() {
    K_Use_Printer(before);
    K_Free_Printer(p);
  }
};

}  // namespace kova::test
