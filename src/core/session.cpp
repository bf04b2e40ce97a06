#include "core/session.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"

namespace kova::core {

int setDebugDialog(Driver& d, int enable) {
  if (int rc = Checks(d, caption::kSetDebugDialog)
                   .that(enable == 0 || enable == 1, err::kDebugDialog)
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
  if (!d.codepage.select(codePage)) return d.fail(err::kCodePage, caption::kSetCodePage);
  return 0;
}

}  // namespace kova::core
