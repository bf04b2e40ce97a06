/*
 * Checks label-format values and records them in one of two ways. Heat, speed, the second margin
 * and the mirror line become text for the next label and need an open connection. The print mode
 * and the cut count are kept in the Driver for later jobs, so their setters skip the connection
 * check. setMargin also queues a system command, which makes its order of steps matter.
 */
#include "settings/label_format.h"

#include <cstring>

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/format.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"

namespace kova::settings {

namespace {
constexpr unsigned kMaxHeat = 20;
constexpr int kMaxMargin = 9999;
constexpr unsigned kMaxLogic = 2;
constexpr int kMaxCutting = 9999;
}  // namespace

// The heat is padded to two digits: 7 gives "H07".
int setDarkness(Driver& d, int heat) {
  if (int rc = Checks(d, caption::kSetDarkness)
                   .open()
                   .atMost("heat", heat, kMaxHeat, err::kHeat)
                   .result())
    return rc;
  std::string line = "H";
  appendDec2(line, heat);
  line += "\r\n";
  return putSet(d, line, caption::kSetDarkness);
}

int setSpeed(Driver& d, char speed) {
  // Converted before the check so that either case passes: 'c' gives "PC".
  const char letter = asciiUpper(speed);
  if (int rc = Checks(d, caption::kSetSpeed)
                   .open()
                   .letter("speed", speed, letter >= 'A' && letter <= 'W', "A to W", err::kSpeed)
                   .result())
    return rc;
  std::string line = "P";
  line += letter;
  line += "\r\n";
  return putSet(d, line, caption::kSetSpeed);
}

int setMargin(Driver& d, int first, int second) {
  if (int rc = Checks(d, caption::kSetMargin)
                   .open()
                   .range("first", first, 0, kMaxMargin, err::kMargin)
                   .value("second", second, second == -1 || inRange(second, 0, kMaxMargin),
                          "-1 or 0 to 9999", err::kMargin)
                   .result())
    return rc;
  // Stays empty when second is -1, as no C line is wanted then.
  std::string setLine;
  if (second != -1) {
    setLine = "C";
    platform::appendDec4(setLine, second);
    setLine += "\r\n";
    // Both lines or neither: the label line must fit before the system command is queued.
    if (!d.set_buf.fits(setLine.size())) {
      explainFull(d, d.set_buf, "label-format line", setLine.size());
      return d.fail(err::kBufferFull, caption::kSetMargin);
    }
  }
  std::string line = cmd::kStartOffset;
  platform::appendDec4(line, first);
  line += "\r\n";
  // Returning here leaves the C line unqueued too. With 25 and 130 the two lines carry O0025 and
  // C0130.
  if (int rc = AppendToSend(d, line)) return rc;
  return putSet(d, setLine, caption::kSetMargin);
}

int setMirror(Driver& d) {
  if (int rc = Checks(d, caption::kSetMirror).open().result()) return rc;
  return putCommand(d, cmd::kMirrorLine, caption::kSetMirror);
}

int setLogic(Driver& d, int logic) {
  if (int rc =
          Checks(d, caption::kSetLogic).atMost("logic", logic, kMaxLogic, err::kLogic).result())
    return rc;
  // Only the number is stored; no line is built here.
  d.logic_mode = logic;
  return 0;
}

int setCutting(Driver& d, int count) {
  if (int rc = Checks(d, caption::kSetCutting)
                   .range("count", count, 1, kMaxCutting, err::kCutting)
                   .result())
    return rc;
  std::string line = ":";
  platform::appendDec4(line, count);
  line += "\r\n";
  // The cut line has a fixed slot, so a later call replaces the earlier count.
  OptionSlot& cut = d.option_slots[0];
  // The extra byte copies the terminating NUL. A count of 12 gives ":0012" with CR LF, 7
  // characters and so 8 bytes; the limit of 9999 keeps that length fixed.
  std::memcpy(cut.text, line.c_str(), line.size() + 1);
  cut.enabled = true;
  return 0;
}

}  // namespace kova::settings
