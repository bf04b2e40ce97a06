// Exported functions for hosts: several printers in one process, the texts of codes and of the
// last refusal, dropping a queued label, and the ports' time limits.
#include "api/entry.h"
#include "core/connection.h"
#include "core/job.h"
#include "core/last_error.h"
#include "kova/kova.h"

// A printer object: a whole driver of its own (connection, buffers, every setting).
struct KovaPrinter {
  KovaPrinter() { kova::api::prepareDriver(driver); }
  kova::Driver driver;
};

namespace kova::api {

Driver& printerDriver(KovaPrinter* p) {
  return p->driver;
}

}  // namespace kova::api

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::t_selected;
namespace core = kova::core;

extern "C" {

KOVA_API KovaPrinter* K_New_Printer(void) {
  try {
    return new KovaPrinter();
  } catch (...) {
    return nullptr;
  }
}

KOVA_API void K_Free_Printer(KovaPrinter* printer) {
  if (!printer) return;
  // Freeing the calling thread's printer brings the thread back to the process printer.
  if (t_selected == printer) t_selected = nullptr;
  delete printer;
}

KOVA_API KovaPrinter* K_Use_Printer(KovaPrinter* printer) {
  KovaPrinter* before = t_selected;
  t_selected = printer;
  return before;
}

KOVA_API const wchar_t* K_Get_Error_Text(int code) {
  return core::errorText(code);
}

KOVA_API const wchar_t* K_Get_Last_Error(void) {
  try {
    kova::Driver& d = currentDriver();
    d.last_error_text = core::lastErrorText(d);
    return d.last_error_text.c_str();
  } catch (...) {
    return L"";
  }
}

KOVA_API int K_Discard_Label(void) {
  return guarded([] { return core::discardLabel(currentDriver()); });
}

KOVA_API int K_Set_Timeouts(int connectMs, int writeMs) {
  return guarded([&] { return core::setTimeoutLimits(currentDriver(), connectMs, writeMs); });
}

}  // extern "C"
