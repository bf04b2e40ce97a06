/*
 * Reports the library version as text or as a number, both taken from kVersionNumber, and can show
 * the text in a message box.
 */
#include "core/version.h"

#include <cwchar>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"

namespace kova::core {

namespace {

// Forms "Version: 4.03 QZ" in storage the driver owns.
const wchar_t* formVersionText(Driver& d) {
  // 403 / 100 gives 4 and 403 % 100 gives 3, which the two-digit format pads to "03", hence 4.03.
  wchar_t text[120];
  std::swprintf(text, 120, L"Version: %d.%02d QZ", kVersionNumber / 100, kVersionNumber % 100);
  d.version_text = text;
  return d.version_text.c_str();
}

}  // namespace

// The pointer refers to the driver's version_text, which the next forming of the text overwrites.
// A refused argument gives null.
const wchar_t* getDllVersion(Driver& d, int showMessage) {
  if (!atMostUnsigned(showMessage, 1)) {
    d.fail(err::kShowMessage, caption::kGetDllVersion);
    return nullptr;
  }
  const wchar_t* text = formVersionText(d);
  if (showMessage == 1) d.showMessage(text, caption::kVersionBox, MessageStyle::Information);
  return text;
}

int getDllVersionA(Driver& d, int showMessage) {
  if (!atMostUnsigned(showMessage, 1)) {
    d.fail(err::kShowMessage, caption::kGetDllVersionA);
    return 0;
  }
  if (showMessage == 1)
    d.showMessage(formVersionText(d), caption::kVersionBox, MessageStyle::Information);
  return kVersionNumber;
}

}  // namespace kova::core
