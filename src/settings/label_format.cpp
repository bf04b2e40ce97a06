#include "settings/label_format.h"

#include "core/checks.h"
#include "core/format.h"
#include "settings/errors.h"

namespace kova::settings {

namespace {
constexpr unsigned kMaxHeat = 20;
}  // namespace

int setDarkness(Driver& d, int heat) {
  if (int rc = Checks(d, caption::kSetDarkness)
                   .open()
                   .that(atMostUnsigned(heat, kMaxHeat), err::kHeat)
                   .result())
    return rc;
  d.line_buf = "H";
  appendDec2(d.line_buf, heat);
  d.line_buf += "\r\n";
  return putSet(d, d.line_buf, caption::kSetDarkness);
}

}  // namespace kova::settings
