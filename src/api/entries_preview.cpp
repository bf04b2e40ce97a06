// Exported functions of the label preview.
#include "api/entry.h"
#include "kova/kova.h"
#include "preview/host.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace preview = kova::preview;

extern "C" {

// Forwards preview requests to the preview functions for the current driver, either with label
// counts or with job bytes supplied by the caller.
KOVA_API int K_Preview_Out(const wchar_t* pattern, int dotsA, int dotsB, int quantity, int copies) {
  return guarded([&] {
    return preview::previewOut(currentDriver(), WideArg(pattern).get(), dotsA, dotsB, quantity,
                               copies);
  });
}

// The bytes are passed with their length and not copied here; pattern comes last, whereas
// K_Preview_Out takes it first.
KOVA_API int K_Preview_Job(const unsigned char* bytes, size_t length, const wchar_t* pattern) {
  return guarded(
      [&] { return preview::previewJob(currentDriver(), bytes, length, WideArg(pattern).get()); });
}

KOVA_API int K_Set_Preview_Profile(const wchar_t* path) {
  return guarded([&] { return preview::setPreviewProfile(currentDriver(), WideArg(path).get()); });
}

}  // extern "C"
