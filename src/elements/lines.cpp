/*
 * Draws lines and boxes as records of type X whose data is a shape letter followed by four-digit
 * values. Both calls check their arguments first and then share putShape, which relies on values
 * that fit their fields. Mode A wraps the record in two print-mode lines, and mode N writes the
 * record alone.
 */
#include "elements/lines.h"

#include <initializer_list>
#include <string_view>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"

namespace kova::elements {

namespace {

// True when every value fits a four-digit field.
bool allFourDigits(std::initializer_list<int> values) {
  // Stops at the first value that does not fit: 9999 passes, 10000 does not.
  for (int v : values)
    if (!fitsDigits(v, 4)) return false;
  return true;
}

// Builds the record of letter `shape` and its four-digit values, in mode A between the
// print-mode lines, and copies it to command_buf.
int putShape(Driver& d, char mode, int x, int y, char shape, std::initializer_list<int> values,
             const wchar_t* caption) {
  // Anything but A counts as N here, so callers must have refused unknown modes already.
  const bool modeA = asciiUpper(mode) == 'A';
  std::string data(1, shape);
  for (int v : values) platform::appendDec4(data, v);
  // The print-mode lines go in the same call as the record, so they are written together or, when
  // space runs out, not at all.
  return putRecord(d, modeA ? cmd::kPrintModeA2 : "", {1, "X", '1', '1', "000", y, x}, data,
                   modeA ? cmd::kPrintModeA1 : "", caption);
}

bool knownMode(char mode) {
  const char letter = asciiUpper(mode);
  return letter == 'A' || letter == 'N';
}

}  // namespace

int drawLine(Driver& d, char mode, int x, int y, int width, int height) {
  if (int rc = Checks(d, caption::kDrawLine)
                   .open()
                   .that(allFourDigits({x, y, width, height}), err::kLineVariable,
                         "x, y, width and height must each be 0 to 9999")
                   .letter("mode", mode, knownMode(mode), "A or N", err::kLineMode)
                   .result())
    return rc;
  // Mode N with x 100, y 50, width 200 and height 3 writes "1X1100000500100l02000003" and CR LF.
  return putShape(d, mode, x, y, 'l', {width, height}, caption::kDrawLine);
}

int drawBox(Driver& d, char mode, int x, int y, int width, int height, int thickness1,
            int thickness2) {
  if (int rc =
          Checks(d, caption::kDrawBox)
              .open()
              .that(allFourDigits({x, y, width, height, thickness1, thickness2}), err::kBoxVariable,
                    "x, y, width, height and both thicknesses must each be 0 to 9999")
              .letter("mode", mode, knownMode(mode), "A or N", err::kBoxMode)
              .result())
    return rc;
  // The order of the values is fixed by the record: 300, 200, 4 and 5 become "b0300020000040005".
  return putShape(d, mode, x, y, 'b', {width, height, thickness1, thickness2}, caption::kDrawBox);
}

}  // namespace kova::elements
