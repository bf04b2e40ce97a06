/*
 * Stores settings in the driver and returns 0 on success; the two handler setters pass their
 * arguments on unchecked, while the other two refuse a bad value with a failure code.
 */
#include "core/session.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"

namespace kova::core {

int setDebugDialog(Driver& d, int enable) {
  if (int rc = Checks(d, caption::kSetDebugDialog)
                   .value("enable", enable, enable == 0 || enable == 1, "0 or 1", err::kDebugDialog)
                   .result())
    return rc;
  d.debug_dialog = enable;
  return 0;
}

int setMessageHandler(Driver& d, KovaMessageHandler handler, void* user) {
  d.setMessageHandler(handler, user);
  return 0;
}

int setProgressHandler(Driver& d, KovaProgressHandler handler, void* user) {
  d.setProgressHandler(handler, user);
  return 0;
}

int setCodePage(Driver& d, int codePage) {
  // A refused number, such as 1259, is reported with the list of valid ones. The detail goes to
  // explain before fail is called; keep that order.
  if (!d.codepage.select(codePage)) {
    d.explain("codePage is " + std::to_string(codePage) +
              "; valid: 1250 to 1258, 874, 932, 936, 949, 950 or 65001");
    return d.fail(err::kCodePage, caption::kSetCodePage);
  }
  return 0;
}

}  // namespace kova::core
