/*
 * Checks printer settings and turns them into short system commands in the send buffer. A setter
 * typically normalises its letter or pads its number, then lets queue add the STX in front and the
 * CR LF behind. Two paths differ: setLabelLengthGap passes the caller's text without framing, and
 * setSyssetting puts its zero line among the label-format lines. setSyssetting also works through
 * its five values one after another, so its earlier commands are already queued when a later value
 * is refused.
 */
#include "settings/system_settings.h"

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/format.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"

namespace kova::settings {

namespace {

constexpr int kMinBackfeed = 220;
constexpr int kMaxBackfeed = 999;
constexpr unsigned kMaxFlashStatus = 2;
constexpr unsigned kMaxContinuous = 9999;
constexpr unsigned kMaxStopLength = 1200;
constexpr unsigned kMaxGap = 36;
constexpr int kMaxLabelWidth = 9999;
constexpr unsigned kMaxBaud = 9;
constexpr unsigned kMaxParity = 2;

// Queues one system command: STX, the command text and CR LF.
int queue(Driver& d, std::string_view command) {
  // This constructor takes a count and a character, so the line starts as a single STX.
  std::string line(1, cmd::kStx);
  line += command;
  line += "\r\n";
  return AppendToSend(d, line);
}

// Pads with leading zeros: "M", 50 and 4 give "M0050". Callers check the range first so that the
// value fits the width.
std::string withDigits(std::string_view command, int value, int width) {
  std::string text(command);
  platform::appendFixedDigits(text, value, width);
  return text;
}

}  // namespace

// The range 220 to 999 always fills the three digits, so no padding occurs.
int setBackfeed(Driver& d, int back) {
  if (int rc = Checks(d, caption::kSetBackfeed)
                   .open()
                   .range("back", back, kMinBackfeed, kMaxBackfeed, err::kBack)
                   .result())
    return rc;
  return queue(d, withDigits("f", back, 3));
}

int setFeed(Driver& d, char rate) {
  const char letter = asciiUpper(rate);
  if (int rc = Checks(d, caption::kSetFeed)
                   .open()
                   .letter("rate", rate, letter >= 'A' && letter <= 'K', "A to K", err::kRate)
                   .result())
    return rc;
  // The braces make a string of two characters; with parentheses 'S' would be taken as a count of
  // 83 copies of the letter.
  return queue(d, std::string{'S', letter});
}

int setFlashMemory(Driver& d, int status) {
  if (int rc = Checks(d, caption::kSetFlashMemory)
                   .open()
                   .atMost("status", status, kMaxFlashStatus, err::kStatus)
                   .result())
    return rc;
  // 0 and 2 are valid but queue nothing, and the call still succeeds.
  return status == 1 ? queue(d, "qB") : 0;
}

// The count matters only for type c, where 50 gives "c0050"; with e or r it is neither checked nor
// sent.
int setSensorMode(Driver& d, char type, int continuous) {
  const char letter = asciiLower(type);
  if (int rc = Checks(d, caption::kSetSensorMode)
                   .open()
                   .letter("type", type, letter == 'c' || letter == 'e' || letter == 'r',
                           "c, e or r", err::kSensorType)
                   .value("continuous", continuous,
                          letter != 'c' || atMostUnsigned(continuous, kMaxContinuous), "0 to 9999",
                          err::kContinuous)
                   .result())
    return rc;
  if (letter == 'c') return queue(d, withDigits("c", continuous, 4));
  return queue(d, std::string(1, letter));
}

// Each value is checked just before its own command. With transfer 1 and cutPeel 5 the transfer
// line is queued before the call fails. Transfer, length, zero and pause skip their command at 0,
// cutPeel at 9.
int setSyssetting(Driver& d, int transfer, int cutPeel, int length, int zero, int pause) {
  const wchar_t* caption = caption::kSetSyssetting;
  // The connection is tested once here; the later checks look only at their own value.
  if (int rc = Checks(d, caption).open().result()) return rc;

  if (int rc = Checks(d, caption).range("transfer", transfer, 0, 2, err::kTransfer).result())
    return rc;
  if (transfer != 0) {
    // Thermal transfer (1) or direct thermal (2), for the printer and for its ESC-command set.
    std::string line = transfer == 1 ? cmd::kThermalTransfer : cmd::kDirectThermal;
    // Appended as it stands, because queue would put another STX before it and a CR LF after it.
    if (int rc = AppendToSend(d, line)) return rc;
  }

  const bool cutPeelValid = cutPeel == 0 || cutPeel == 1 || cutPeel == 4 || cutPeel == 9;
  if (int rc = Checks(d, caption)
                   .value("cutPeel", cutPeel, cutPeelValid, "0, 1, 4 or 9", err::kCutPeel)
                   .result())
    return rc;
  // 0 is a real setting here and queues "V0", so 9 serves as the value that changes nothing.
  if (cutPeel != 9)
    if (int rc = queue(d, std::string{'V', static_cast<char>('0' + cutPeel)})) return rc;

  if (int rc = Checks(d, caption).atMost("length", length, kMaxStopLength, err::kLength).result())
    return rc;
  if (length != 0)
    if (int rc = queue(d, withDigits("M", length, 4))) return rc;

  if (int rc = Checks(d, caption)
                   .value("zero", zero, zero == 0 || zero == 1, "0 or 1", err::kZero)
                   .result())
    return rc;
  // Goes through putSet without an STX, unlike the commands around it, since it belongs to the
  // label format.
  if (zero == 1)
    if (int rc = putSet(d, "z\r\n", caption)) return rc;

  if (int rc = Checks(d, caption).range("pause", pause, 0, 2, err::kPause).result()) return rc;
  // The case of the letter carries the choice: 1 sends "J" and 2 sends "j".
  if (pause != 0) return queue(d, pause == 1 ? "J" : "j");
  return 0;
}

int setUnit(Driver& d, char unit) {
  const char letter = asciiLower(unit);
  if (int rc = Checks(d, caption::kSetUnit)
                   .open()
                   .letter("unit", unit, letter == 'm' || letter == 'n', "m or n", err::kUnit)
                   .result())
    return rc;
  return queue(d, std::string(1, letter));
}

int setGap(Driver& d, int gap) {
  if (int rc = Checks(d, caption::kSetGap).open().atMost("gap", gap, kMaxGap, err::kGap).result())
    return rc;
  // The 5 is part of the command, not of the value: a gap of 3 gives "KI503".
  std::string command = "KI5";
  appendDec2(command, gap);
  return queue(d, command);
}

int setLabelVer(Driver& d, int width) {
  if (int rc = Checks(d, caption::kSetLabelVer)
                   .open()
                   .range("width", width, 1, kMaxLabelWidth, err::kLabelWidth)
                   .result())
    return rc;
  // A width of 400 gives "KW0400".
  return queue(d, withDigits("KW", width, 4));
}

int setLabelLengthGap(Driver& d, const char* text) {
  if (int rc = Checks(d, caption::kSetLabelLengthGap).open().result()) return rc;
  // A null text counts as nothing to send and succeeds. The test must come before the string_view,
  // which may not be built from a null pointer.
  if (!text) return 0;
  // Neither STX nor CR LF is added, so the text must carry its own framing.
  return AppendToSend(d, std::string_view(text));
}

int setPrncomport(Driver& d, int baud, int parity, int data, int stop) {
  if (int rc = Checks(d, caption::kSetPrncomport)
                   .open()
                   .atMost("baud", baud, kMaxBaud, err::kPrncomport)
                   .atMost("parity", parity, kMaxParity, err::kPrncomport)
                   .value("data", data, data == 7 || data == 8, "7 or 8", err::kPrncomport)
                   .value("stop", stop, stop == 1 || stop == 2, "1 or 2", err::kPrncomport)
                   .result())
    return rc;
  // Indexed by parity directly; the check against kMaxParity keeps the index within the three
  // letters.
  static constexpr char kParity[] = {'N', 'E', 'O'};
  // The data bits come before the parity letter, unlike in the parameter list: baud 3, parity 1,
  // data 8 and stop 1 give "KI938E1". Baud is a one-digit code, so it must stay within 0 to 9.
  return queue(
      d, std::string{'K', 'I', '9', static_cast<char>('0' + baud), static_cast<char>('0' + data),
                     kParity[parity], static_cast<char>('0' + stop)});
}

}  // namespace kova::settings
