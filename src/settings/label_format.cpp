#include "settings/label_format.h"

#include <cstring>

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/format.h"
#include "elements/record.h"
#include "platform/digits.h"

namespace kova::settings {

namespace {
constexpr unsigned kMaxHeat = 20;
constexpr int kMaxMargin = 9999;
constexpr unsigned kMaxLogic = 2;
constexpr int kMaxCutting = 9999;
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

int setSpeed(Driver& d, char speed) {
  const char letter = elements::asciiUpper(speed);
  if (int rc = Checks(d, caption::kSetSpeed)
                   .open()
                   .that(letter >= 'A' && letter <= 'W', err::kSpeed)
                   .result())
    return rc;
  d.line_buf = "P";
  d.line_buf += letter;
  d.line_buf += "\r\n";
  return putSet(d, d.line_buf, caption::kSetSpeed);
}

int setMargin(Driver& d, int first, int second) {
  if (int rc = Checks(d, caption::kSetMargin)
                   .open()
                   .that(inRange(first, 0, kMaxMargin), err::kMargin)
                   .that(second == -1 || inRange(second, 0, kMaxMargin), err::kMargin)
                   .result())
    return rc;
  std::string setLine;
  if (second != -1) {
    setLine = "C";
    platform::appendDec4(setLine, second);
    setLine += "\r\n";
    // Both lines or neither: the label line must fit before the system command is queued.
    if (!d.set_buf.fits(setLine.size())) return d.fail(err::kBufferFull, caption::kSetMargin);
  }
  d.line_buf = "\x02O";
  platform::appendDec4(d.line_buf, first);
  d.line_buf += "\r\n";
  if (int rc = AppendToSend(d, d.line_buf)) return rc;
  return putSet(d, setLine, caption::kSetMargin);
}

int setMirror(Driver& d) {
  if (int rc = Checks(d, caption::kSetMirror).open().result()) return rc;
  return elements::appendRecord(d, elements::kMirrorLine, caption::kSetMirror);
}

int setLogic(Driver& d, int logic) {
  if (int rc = Checks(d, caption::kSetLogic)
                   .that(atMostUnsigned(logic, kMaxLogic), err::kLogic)
                   .result())
    return rc;
  d.logic_mode = logic;
  return 0;
}

int setCutting(Driver& d, int count) {
  if (int rc = Checks(d, caption::kSetCutting)
                   .that(inRange(count, 1, kMaxCutting), err::kCutting)
                   .result())
    return rc;
  std::string line = ":";
  platform::appendDec4(line, count);
  line += "\r\n";
  OptionSlot& cut = d.option_slots[0];
  std::memcpy(cut.text, line.c_str(), line.size() + 1);
  cut.enabled = true;
  return 0;
}

}  // namespace kova::settings
