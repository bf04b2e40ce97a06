// Exported functions of the printer and label settings and stored forms.
#include "api/entry.h"
#include "kova/kova.h"
#include "settings/forms.h"
#include "settings/label_format.h"
#include "settings/system_settings.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace settings = kova::settings;

extern "C" {

// currentDriver() is called inside the guarded body, so a failure while the process driver is
// first built also comes back as code 3070. The value itself passes through with no range check
// here.
KOVA_API int K_Set_Darkness(int heat) {
  return guarded([&] { return settings::setDarkness(currentDriver(), heat); });
}

KOVA_API int K_Set_Speed(char speed) {
  return guarded([&] { return settings::setSpeed(currentDriver(), speed); });
}

KOVA_API int K_Set_Margin(int first, int second) {
  return guarded([&] { return settings::setMargin(currentDriver(), first, second); });
}

// No code can be returned here, so guardedVoid() swallows an exception and the caller sees nothing
// of it.
KOVA_API void K_Set_Mirror(void) {
  kova::api::guardedVoid([] { settings::setMirror(currentDriver()); });
}

KOVA_API int K_Set_Logic(int logic) {
  return guarded([&] { return settings::setLogic(currentDriver(), logic); });
}

KOVA_API int K_Set_Cutting(int count) {
  return guarded([&] { return settings::setCutting(currentDriver(), count); });
}

KOVA_API int K_Set_Backfeed(int back) {
  return guarded([&] { return settings::setBackfeed(currentDriver(), back); });
}

KOVA_API int K_Set_Feed(char rate) {
  return guarded([&] { return settings::setFeed(currentDriver(), rate); });
}

KOVA_API int K_Set_FlashMemory(int status) {
  return guarded([&] { return settings::setFlashMemory(currentDriver(), status); });
}

KOVA_API int K_Set_Sensor_Mode(char type, int continuous) {
  return guarded([&] { return settings::setSensorMode(currentDriver(), type, continuous); });
}

// Five neighbouring ints are passed by position, so a swapped pair would still compile. Keep the
// order transfer, cutPeel, length, zero, pause on both sides.
KOVA_API int K_Set_Syssetting(int transfer, int cutPeel, int length, int zero, int pause) {
  return guarded([&] {
    return settings::setSyssetting(currentDriver(), transfer, cutPeel, length, zero, pause);
  });
}

KOVA_API int K_Set_Unit(char unit) {
  return guarded([&] { return settings::setUnit(currentDriver(), unit); });
}

KOVA_API int K_Set_Gap(int gap) {
  return guarded([&] { return settings::setGap(currentDriver(), gap); });
}

KOVA_API int K_Set_LabelVer(int width) {
  return guarded([&] { return settings::setLabelVer(currentDriver(), width); });
}

// The text is narrow and goes on as the caller's own pointer, null included, without the WideArg
// conversion of the wide-text entries.
KOVA_API int K_Set_Label_Length_Gap(const char* text) {
  return guarded([&] { return settings::setLabelLengthGap(currentDriver(), text); });
}

KOVA_API int K_Set_Prncomport(int baud, int parity, int data, int stop) {
  return guarded(
      [&] { return settings::setPrncomport(currentDriver(), baud, parity, data, stop); });
}

// The temporary WideArg lives until printForm() returns, so its UTF-16 pointer is valid for the
// call and no longer. Its conversion runs inside the guard, because allocating the copy may throw.
KOVA_API int K_Print_Form(int context, int dotsA, int dotsB, int quantity, int copies,
                          const wchar_t* names) {
  return guarded([&] {
    return settings::printForm(currentDriver(), context, dotsA, dotsB, quantity, copies,
                               WideArg(names).get());
  });
}

// Each string gets its own WideArg, so a null path or name arrives as null and stays distinct from
// an empty one.
KOVA_API int K_Set_Form(const wchar_t* path, const wchar_t* name, int module) {
  return guarded([&] {
    return settings::setForm(currentDriver(), WideArg(path).get(), WideArg(name).get(), module);
  });
}

// kind is passed on unchanged; a null text reaches initialSetting() as null.
KOVA_API int K_Initial_Setting(int kind, const wchar_t* text) {
  return guarded(
      [&] { return settings::initialSetting(currentDriver(), kind, WideArg(text).get()); });
}

}  // extern "C"
