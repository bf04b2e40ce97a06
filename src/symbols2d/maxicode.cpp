/*
 * Builds and queues the record for a MaxiCode symbol that the printer draws itself. The arguments
 * are checked first, then the carrier fields are appended as fixed-width digits ahead of the data,
 * and the increment mode shapes the start and end of the record. The form without a rotation
 * forwards to the full one, so both follow the same checks and give the same codes.
 */
#include "symbols2d/maxicode.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"
#include "symbols2d/symbol_mode.h"

namespace kova::symbols2d {

namespace {

// Widths of the header fields: five and four digits of postal code, country, class of service.
constexpr int kPostalDigits = 5;
constexpr int kExtensionDigits = 4;
constexpr int kCountryDigits = 3;
constexpr int kServiceDigits = 3;
constexpr unsigned kMaxAmount = 99;

}  // namespace

int bar2dMaxiOri(Driver& d, int x, int y, int rotation, int postal, int extension, int country,
                 int service, char incMode, int amount, const char16_t* data) {
  const SymbolMode mode = terminatedMode(incMode);
  // The terminator check needs the converted bytes, while the digit test below reads the original
  // text.
  const std::string bytes = toAnsi(d, platform::view16(data));
  // Worked out once because modes A and C are checked separately, each with its own failure code.
  const bool dataEndsInDigit = endsInDigit(platform::view16(data));
  if (int rc = Checks(d, caption::kMaxi)
                   .open()
                   .range("rotation", rotation, 1, 4, err::kMaxiVariable)
                   .digits("postal", postal, kPostalDigits, err::kMaxiVariable)
                   .digits("extension", extension, kExtensionDigits, err::kMaxiVariable)
                   .digits("country", country, kCountryDigits, err::kMaxiVariable)
                   .digits("service", service, kServiceDigits, err::kMaxiVariable)
                   .atMost("amount", amount, kMaxAmount, err::kMaxiVariable)
                   .position(x, y, err::kMaxiVariable)
                   .letter("mode", incMode, mode.valid, "A, B, C, D, N or T", err::kMaxiMode)
                   .that(!mode.countsUp() || dataEndsInDigit, err::kMaxiNumericUp,
                         "mode A counts the data up: it must end in a digit")
                   .that(!mode.countsDown() || dataEndsInDigit, err::kMaxiNumericDown,
                         "mode C counts the data down: it must end in a digit")
                   .that(!cutByTerminator(mode, amount, bytes), err::kMaxiVariable,
                         "the terminator byte occurs inside the data")
                   // Terminator mode carries line breaks: its data ends at the terminator byte.
                   .noCommandBytes("data", mode.terminator ? nullptr : data, err::kMaxiVariable)
                   .result())
    return rc;

  std::string line;
  beginRecord(line, mode, amount);
  // The two multiplier places are fixed at 0 here, as the function takes no size arguments.
  appendHead(line, {rotation, "u", '0', '0', "000", y, x});
  // The four fields make 15 digits: postal 84170, extension 1280, country 840 and service 1 give
  // 841701280840001, and the data follows directly.
  platform::appendFixedDigits(line, postal, kPostalDigits);
  platform::appendFixedDigits(line, extension, kExtensionDigits);
  platform::appendFixedDigits(line, country, kCountryDigits);
  platform::appendFixedDigits(line, service, kServiceDigits);
  line += bytes;
  // Takes the same mode and amount as beginRecord, so that the end of the record matches its
  // start.
  endRecord(line, mode, amount);
  return putCommand(d, line, caption::kMaxi);
}

int bar2dMaxi(Driver& d, int x, int y, int postal, int extension, int country, int service,
              char incMode, int amount, const char16_t* data) {
  // The 1 is the rotation; the other arguments pass through unchanged and are checked there.
  return bar2dMaxiOri(d, x, y, 1, postal, extension, country, service, incMode, amount, data);
}

}  // namespace kova::symbols2d
