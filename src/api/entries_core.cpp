// Exported functions of the driver core: connection, job output, version, handlers.
#include "api/entry.h"
#include "core/connection.h"
#include "core/job.h"
#include "core/session.h"
#include "core/version.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace core = kova::core;

extern "C" {

// Turns the flat C interface into calls on core functions, with parameters handed on in their
// given order. The target is the driver currentDriver() yields at the moment of the call, so one
// thread's calls follow its printer selection. The two handler setters call core directly; the
// rest run in a lambda under a guarded wrapper, where currentDriver() and any WideArg conversion
// are evaluated too, so a throw from those steps arises inside the wrapper.
KOVA_API int K_Set_MessageHandler(KovaMessageHandler handler, void* user) {
  return core::setMessageHandler(currentDriver(), handler, user);
}

KOVA_API int K_Set_ProgressHandler(KovaProgressHandler handler, void* user) {
  return core::setProgressHandler(currentDriver(), handler, user);
}

KOVA_API int K_Set_CodePage(int codePage) {
  return guarded([&] { return core::setCodePage(currentDriver(), codePage); });
}

KOVA_API int K_Set_DebugDialog(int nEnable) {
  return guarded([&] { return core::setDebugDialog(currentDriver(), nEnable); });
}

// The WideArg temporary lives until the full return expression ends, so its pointer is valid
// throughout createPrn, but core must not rely on it afterwards.
KOVA_API int K_CreatePrn(int selection, const wchar_t* name) {
  return guarded([&] { return core::createPrn(currentDriver(), selection, WideArg(name).get()); });
}

KOVA_API int K_CreatePort(int type, int value, const wchar_t* name) {
  return guarded(
      [&] { return core::createPort(currentDriver(), type, value, WideArg(name).get()); });
}

KOVA_API void K_ClosePrn(void) {
  kova::api::guardedVoid([] { core::closePrn(currentDriver()); });
}

// Seven adjacent ints compile in any order: (9600, 8, 0, 1, 0, 1, 0) means stopBits 1 and rtsCts
// 1.
KOVA_API int K_Set_Prncomport_PC(int baud, int dataBits, int parity, int stopBits, int xonXoff,
                                 int rtsCts, int dtrDsr) {
  return guarded([&] {
    return core::setPrncomportPC(currentDriver(), baud, dataBits, parity, stopBits, xonXoff, rtsCts,
                                 dtrDsr);
  });
}

KOVA_API int K_Set_ProcessDlg(int show) {
  return guarded([&] { return core::setProcessDlg(currentDriver(), show); });
}

KOVA_API int K_Print_Out(int context, int dotsA, int dotsB, int quantity, int copies) {
  return guarded(
      [&] { return core::printOut(currentDriver(), context, dotsA, dotsB, quantity, copies); });
}

// Compared with K_Print_Out, form and keep sit before dotsA, so a third argument of 20 is keep
// here but dotsB there.
KOVA_API int K_Print_Out_MORVELL(int context, int form, int keep, int dotsA, int dotsB,
                                 int quantity, int copies, const char* name, int module) {
  return guarded([&] {
    return core::printOutMorvell(currentDriver(), context, form, keep, dotsA, dotsB, quantity,
                                 copies, name, module);
  });
}

KOVA_API int K_Feed_Label(void) {
  return guarded([] { return core::feedLabel(currentDriver()); });
}

KOVA_API int K_Clear_Memory(void) {
  return guarded([] { return core::clearMemory(currentDriver()); });
}

KOVA_API int K_Clear_MemoryEx(int module) {
  return guarded([&] { return core::clearMemoryEx(currentDriver(), module); });
}

// The template argument is spelled out because nullptr alone would not deduce a const wchar_t*
// result.
KOVA_API const wchar_t* K_Get_DLL_Version(int nShowMessage) {
  return kova::api::guardedOr<const wchar_t*>(
      nullptr, [&] { return core::getDllVersion(currentDriver(), nShowMessage); });
}

KOVA_API int K_Get_DLL_VersionA(int nShowMessage) {
  return kova::api::guardedOr(0,
                              [&] { return core::getDllVersionA(currentDriver(), nShowMessage); });
}

}  // extern "C"
