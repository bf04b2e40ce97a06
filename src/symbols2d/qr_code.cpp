/*
 * Builds QR Code commands in a full and a short form. Both run the shared argument checks, add
 * their own, and only then assemble the record: head, data as UTF-8, and the ending that endRecord
 * writes for the increment mode. The full form puts a model group and a parameter group between
 * head and data; a value those groups do not know shortens the record instead of failing the call.
 */
#include "symbols2d/qr_code.h"

#include <string_view>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"
#include "symbols2d/symbol_mode.h"

namespace kova::symbols2d {

namespace {

// The position in this string is the multiplier index of the full form: 0 gives '0', 10 gives 'A',
// 36 gives 'a' and 61 gives 'z'. Its length also sets the upper limit of the check there.
constexpr std::string_view kMultipliers =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kMaxSize = 999;
constexpr int kMaxAmount = 99;
constexpr int kMaxMask = 8;

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Checks shared by both forms, in the order they are reported: position, rotation, size, the
// amount and the text itself.
Checks& qrArguments(Checks& checks, int x, int y, int rotation, int size, int amount,
                    const char16_t* data) {
  // Hands back the same Checks object, so each form can go on chaining its own checks after these.
  return checks.position(x, y, err::kQrVariable)
      .range("rotation", rotation, 1, 4, err::kQrVariable)
      .range("size", size, 0, kMaxSize, err::kQrVariable)
      .range("amount", amount, 0, kMaxAmount, err::kQrVariable)
      .text("data", data, err::kQrVariable);
}

// Rotation, type, the multiplier twice, size, row (y) and column (x).
void appendQrHead(std::string& out, int rotation, std::string_view type, char multiplier, int size,
                  int y, int x) {
  // Only the first three characters are passed on, so the record does not depend on what the
  // fourth holds.
  char sizeField[4];
  platform::On_Change3(size, sizeField);
  appendHead(out, {rotation, type, multiplier, multiplier, std::string_view(sizeField, 3), y, x});
}

// The model digit and ",", for models 1 and 2.
void appendModelGroup(std::string& out, int model) {
  if (model != 1 && model != 2) return;
  out += static_cast<char>('0' + model);
  out += ',';
}

// The level, the input-mode part and ",", for the levels H, Q, M and L (already upper case).
void appendParameterGroup(std::string& out, char level, int mask, char inputMode) {
  // A level outside the four drops the whole group, including mask and input mode, however valid
  // those are.
  if (std::string_view("HQML").find(level) == std::string_view::npos) return;
  out += level;
  // Level H with mask 3 and input mode M gives "H3M,", and with mask 9 "HM,". With input mode X it
  // gives "HA,": the mask is written only beside an accepted input mode.
  if (inputMode == 'A' || inputMode == 'a' || inputMode == 'M' || inputMode == 'm') {
    if (inRange(mask, 0, kMaxMask)) out += static_cast<char>('0' + mask);
    out += inputMode;
  } else {
    out += 'A';
  }
  out += ',';
}

}  // namespace

int bar2dQrM(Driver& d, int x, int y, int rotation, char multiplier, int size, int model,
             char level, int mask, char inputMode, char incMode, int amount, const char16_t* data) {
  const SymbolMode mode = incrementMode(incMode);
  Checks checks(d, caption::kQrM);
  checks.open();
  // The multiplier is a number here, not a character: passing '5' means index 53 and selects 'r'.
  qrArguments(checks, x, y, rotation, size, amount, data)
      .range("multiplier", multiplier, 0, static_cast<long long>(kMultipliers.size()) - 1,
             err::kQrVariable)
      .noCommandBytes("data", data, err::kQrVariable)
      .letter("mode", incMode, mode.valid, "A, B, C, D or N", err::kQrMMode)
      .that(!mode.needsDigit() || endsInDigit(platform::view16(data)), err::kQrMNumeric,
            "modes A and C count the data: it must end in a digit");
  // Has to return before the head is built, because indexing kMultipliers does no bounds check of
  // its own.
  if (int rc = checks.result()) return rc;

  std::string line;
  line.clear();
  appendQrHead(line, rotation, "W1D", kMultipliers[static_cast<size_t>(multiplier)], size, y, x);
  appendModelGroup(line, model);
  appendParameterGroup(line, asciiUpper(level), mask, inputMode);
  line += UTF8Convert(d, data);
  // No beginRecord is needed, as incrementMode does not set the terminator flag; endRecord then
  // adds just CR LF and the increment line.
  endRecord(line, mode, amount);
  return putCommand(d, line, caption::kQrM);
}

int bar2dQrA(Driver& d, int x, int y, int rotation, char multiplier, int size, char incMode,
             int amount, const char16_t* data) {
  const SymbolMode mode = incrementMode(incMode);
  Checks checks(d, caption::kQrA);
  checks.open();
  // This form takes the multiplier character itself and writes it unchanged, so '0' is refused
  // here although index 0 is accepted in the full form.
  qrArguments(checks, x, y, rotation, size, amount, data)
      .letter("multiplier", multiplier,
              multiplier != '0' && (isAsciiDigit(multiplier) || isAsciiLetter(multiplier)),
              "1 to 9, A to Z or a to z", err::kQrVariable)
      .noCommandBytes("data", data, err::kQrVariable)
      .letter("mode", incMode, mode.valid, "A, B, C, D or N", err::kQrAMode)
      .that(!mode.needsDigit() || endsInDigit(platform::view16(data)), err::kQrANumeric,
            "modes A and C count the data: it must end in a digit");
  if (int rc = checks.result()) return rc;

  std::string line;
  line.clear();
  appendQrHead(line, rotation, "W1d", multiplier, size, y, x);
  line += UTF8Convert(d, data);
  endRecord(line, mode, amount);
  return putCommand(d, line, caption::kQrA);
}

}  // namespace kova::symbols2d
