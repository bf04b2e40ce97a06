// Exported functions of the printer and label settings and stored forms.
#include "api/entry.h"
#include "kova/kova.h"
#include "settings/label_format.h"

using kova::api::guarded;
using kova::api::processDriver;
namespace settings = kova::settings;

extern "C" {

KOVA_API int K_Set_Darkness(int heat) {
  return guarded([&] { return settings::setDarkness(processDriver(), heat); });
}

}  // extern "C"
