/*
 * Builds a PDF417 command as text and hands it to putCommand once a single chain of checks has
 * passed. The mode letter is resolved first, because it decides which checks apply, how the record
 * opens and how it closes. The form without a rotation passes rotation 1 to the other and adds
 * nothing else.
 */
#include "symbols2d/pdf417.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/format.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/unicode.h"
#include "symbols2d/symbol_mode.h"

namespace kova::symbols2d {

namespace {

constexpr unsigned kMaxMultiplier = 25;
constexpr unsigned kMaxSecurity = 8;
constexpr unsigned kMaxRatio = 99;
constexpr unsigned kMaxColumns = 30;
constexpr unsigned kMaxAmount = 99;

}  // namespace

int bar2dPdf417Ori(Driver& d, int x, int y, int rotation, int mul1, int mul2, char normal,
                   int security, int ratio, int rows, int columns, char incMode, int amount,
                   const char16_t* data) {
  const SymbolMode mode = terminatedMode(incMode);
  // Converted ahead of the checks because the terminator test has to search the bytes that will be
  // sent, not the UTF-16 text.
  const std::string bytes = toAnsi(d, platform::view16(data));
  const char normalLetter = asciiUpper(normal);
  const bool dataEndsInDigit = endsInDigit(platform::view16(data));
  if (int rc = Checks(d, caption::kPdf417)
                   .open()
                   .position(x, y, err::kPdf417Variable)
                   .range("rotation", rotation, 1, 4, err::kPdf417Variable)
                   .atMost("mul1", mul1, kMaxMultiplier, err::kPdf417Variable)
                   .atMost("mul2", mul2, kMaxMultiplier, err::kPdf417Variable)
                   .atMost("security", security, kMaxSecurity, err::kPdf417Variable)
                   .atMost("ratio", ratio, kMaxRatio, err::kPdf417Variable)
                   .atMost("columns", columns, kMaxColumns, err::kPdf417Variable)
                   .atMost("amount", amount, kMaxAmount, err::kPdf417Variable)
                   .text("data", data, err::kPdf417Variable)
                   .value("rows", rows, rows == 0 || inRange(rows, 3, 90), "0 or 3 to 90",
                          err::kPdf417Rows)
                   .letter("normal", normal, normalLetter == 'F' || normalLetter == 'T', "F or T",
                           err::kPdf417Normal)
                   .letter("mode", incMode, mode.valid, "A, B, C, D, N or T", err::kPdf417Mode)
                   .that(!mode.countsUp() || dataEndsInDigit, err::kPdf417NumericUp,
                         "mode A counts the data up: it must end in a digit")
                   .that(!mode.countsDown() || dataEndsInDigit, err::kPdf417NumericDown,
                         "mode C counts the data down: it must end in a digit")
                   .that(!cutByTerminator(mode, amount, bytes), err::kPdf417Variable,
                         "the terminator byte occurs inside the data")
                   // Terminator mode carries line breaks: its data ends at the terminator byte.
                   .noCommandBytes("data", mode.terminator ? nullptr : data, err::kPdf417Variable)
                   .result())
    return rc;

  std::string line;
  // Must come before the other appends, since it clears the line. In mode T with amount 13 it
  // leaves "T0d" and CR LF here, and endRecord later closes the data with byte 13.
  beginRecord(line, mode, amount);
  // The field order is not the parameter order: mul2 goes before mul1, and y before x.
  appendHead(line, {rotation, "z", multiplierChar(mul2), multiplierChar(mul1), "000", y, x});
  line += normalLetter;
  // One character is enough because the check stops at 8; a level of 10 would give ':' here.
  line += static_cast<char>('0' + security);
  // Ratio, rows and columns follow each other without separators, so their limits of 99, 90 and 30
  // keep each within two digits.
  appendDec2(line, ratio);
  appendDec2(line, rows);
  appendDec2(line, columns);
  line += bytes;
  endRecord(line, mode, amount);
  return putCommand(d, line, caption::kPdf417);
}

int bar2dPdf417(Driver& d, int x, int y, int mul1, int mul2, char normal, int security, int ratio,
                int rows, int columns, char incMode, int amount, const char16_t* data) {
  return bar2dPdf417Ori(d, x, y, 1, mul1, mul2, normal, security, ratio, rows, columns, incMode,
                        amount, data);
}

}  // namespace kova::symbols2d
