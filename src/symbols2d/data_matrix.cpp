/*
 * Checks the arguments of a Data Matrix symbol, builds its printer record as one string and queues
 * it. The increment letter is decoded into a SymbolMode first, because that mode decides which
 * data checks apply and how the record begins and ends. The record is put together after the
 * checks have passed, so a refused call queues nothing.
 */
#include "symbols2d/data_matrix.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"
#include "symbols2d/symbol_mode.h"

namespace kova::symbols2d {

namespace {

constexpr unsigned kMaxFirstMultiplier = 23;
constexpr int kMaxSecondMultiplier = 24;
constexpr unsigned kMaxCells = 144;
constexpr unsigned kMaxAmount = 99;
// The only error-correction kind and format the printer draws.
constexpr int kEcc200 = 200;
constexpr int kFormat = 0;

// Zero passes as an even count; 13 fails for being odd and 146 for being too large.
bool evenCells(int count) {
  return atMostUnsigned(count, kMaxCells) && count % 2 == 0;
}

}  // namespace

int bar2dDataMatrix(Driver& d, int x, int y, int rotation, int mul1, int mul2, int kind, int format,
                    int rows, int columns, char incMode, int amount, const char16_t* data) {
  const SymbolMode mode = terminatedMode(incMode);
  // Converted ahead of the checks because the terminator test must look at the bytes that go into
  // the record, not at the UTF-16 text.
  const std::string bytes = toAnsi(d, platform::view16(data));
  if (int rc =
          Checks(d, caption::kDataMatrix)
              .open()
              .position(x, y, err::kDataMatrixVariable)
              .range("rotation", rotation, 1, 4, err::kDataMatrixVariable)
              .atMost("mul1", mul1, kMaxFirstMultiplier, err::kDataMatrixVariable)
              .range("mul2", mul2, 1, kMaxSecondMultiplier, err::kDataMatrixVariable)
              .value("format", format, format == kFormat, "0", err::kDataMatrixVariable)
              .value("rows", rows, evenCells(rows), "an even number of 0 to 144",
                     err::kDataMatrixVariable)
              .value("columns", columns, evenCells(columns), "an even number of 0 to 144",
                     err::kDataMatrixVariable)
              .atMost("amount", amount, kMaxAmount, err::kDataMatrixVariable)
              .value("kind", kind, kind == kEcc200, "200", err::kDataMatrixVariable)
              .text("data", data, err::kDataMatrixVariable)
              .letter("mode", incMode, mode.valid, "A, B, C, D, N or T", err::kDataMatrixMode)
              .that(!mode.needsDigit() || endsInDigit(platform::view16(data)),
                    err::kDataMatrixNumeric, "modes A and C count the data: it must end in a digit")
              .that(!cutByTerminator(mode, amount, bytes), err::kDataMatrixVariable,
                    "the terminator byte occurs inside the data")
              // Terminator mode carries line breaks: its data ends at the terminator byte.
              .noCommandBytes("data", mode.terminator ? nullptr : data, err::kDataMatrixVariable)
              .result())
    return rc;

  std::string line;
  // beginRecord and endRecord must get the same mode and amount, since together they frame the
  // data between them.
  beginRecord(line, mode, amount);
  // The position goes in with y before x, the reverse of the parameter order.
  appendHead(line, {rotation, "W1c", multiplierChar(mul1), multiplierChar(mul2), "000", y, x});
  // This literal is right because the checks let through no other kind or format; widening either
  // check means building these digits from the arguments.
  line += "2000";  // kind 200, format 0
  platform::appendDec3(line, rows);
  platform::appendDec3(line, columns);
  line += bytes;
  endRecord(line, mode, amount);
  return putCommand(d, line, caption::kDataMatrix);
}

}  // namespace kova::symbols2d
