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
  const std::string bytes = toAnsi(d, platform::view16(data));
  const char normalLetter = asciiUpper(normal);
  const bool dataEndsInDigit = endsInDigit(platform::view16(data));
  if (int rc = Checks(d, caption::kPdf417)
                   .open()
                   .position(x, y, err::kPdf417Variable)
                   .that(inRange(rotation, 1, 4), err::kPdf417Variable)
                   .that(atMostUnsigned(mul1, kMaxMultiplier), err::kPdf417Variable)
                   .that(atMostUnsigned(mul2, kMaxMultiplier), err::kPdf417Variable)
                   .that(atMostUnsigned(security, kMaxSecurity), err::kPdf417Variable)
                   .that(atMostUnsigned(ratio, kMaxRatio), err::kPdf417Variable)
                   .that(atMostUnsigned(columns, kMaxColumns), err::kPdf417Variable)
                   .that(atMostUnsigned(amount, kMaxAmount), err::kPdf417Variable)
                   .text(data, err::kPdf417Variable)
                   .that(rows == 0 || inRange(rows, 3, 90), err::kPdf417Rows)
                   .that(normalLetter == 'F' || normalLetter == 'T', err::kPdf417Normal)
                   .that(mode.valid, err::kPdf417Mode)
                   .that(!mode.countsUp() || dataEndsInDigit, err::kPdf417NumericUp)
                   .that(!mode.countsDown() || dataEndsInDigit, err::kPdf417NumericDown)
                   .that(!cutByTerminator(mode, amount, bytes), err::kPdf417Variable)
                   .result())
    return rc;

  std::string line;
  beginRecord(line, mode, amount);
  appendHead(line, {rotation, "z", multiplierChar(mul2), multiplierChar(mul1), "000", y, x});
  line += normalLetter;
  line += static_cast<char>('0' + security);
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
