/*
 * Turns barcode arguments into one printer record, and reports a failure code instead when a check
 * refuses them. prnBarcode applies a table of length and character rules for the type letter, then
 * writes the record with putRecord. prnBarcodeMorvell skips that table and leaves the data part to
 * putFieldRecord. Both share the placement checks and the head builder, and neither writes
 * anything until its checks have passed.
 */
#include "elements/barcode.h"

#include <algorithm>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::elements {

namespace {

// Each width takes a single multiplier character: 9 is written "9", 10 is "A" and 25 is "P".
constexpr unsigned kMaxBarWidth = 25;
// The height fills the three-digit size field of the record.
constexpr unsigned kMaxHeight = 999;
// The serial-increment line has room for two digits.
constexpr unsigned kMaxAmount = 99;

// The data rules of one symbology. A length of 0 means no length rule; `exact` false makes the
// length a maximum. Null failures mean no such rule.
struct Symbology {
  // Upper case, because the lookup compares it with the upper-cased type; a lower-case entry would
  // not be found.
  char letter;
  size_t length;
  bool exact;
  const Failure* lengthFailure;
  // Means digits only, except for V, where barcodeDataRule tests for a FIM letter instead.
  const Failure* characterFailure;
};

// The order of entries is free, but each letter may appear once, since the lookup keeps the last
// match. Letters without an entry, such as U, are refused as unknown types.
constexpr Symbology kSymbologies[] = {
    {'A', 0, true, nullptr, nullptr},
    {'B', 11, true, &err::kUpcALength, &err::kUpcANumeric},
    {'C', 6, true, &err::kUpcELength, &err::kUpcENumeric},
    {'D', 0, true, nullptr, &err::kI25DNumeric},
    {'E', 0, true, nullptr, nullptr},
    {'F', 12, true, &err::kEan13Length, &err::kEan13Numeric},
    {'G', 7, true, &err::kEan8Length, &err::kEan8Numeric},
    {'H', 0, true, nullptr, nullptr},
    {'I', 0, true, nullptr, nullptr},
    {'J', 0, true, nullptr, &err::kI25JNumeric},
    {'K', 14, false, &err::kPlesseyLength, &err::kPlesseyNumeric},
    {'L', 0, true, nullptr, &err::kI25LNumeric},
    {'M', 2, true, &err::kUpc2Length, &err::kUpc2Numeric},
    {'N', 5, true, &err::kUpc5Length, &err::kUpc5Numeric},
    {'O', 0, true, nullptr, nullptr},
    {'P', 0, true, nullptr, &err::kPostnetNumeric},
    {'Q', 19, true, &err::kUcc128Length, &err::kUcc128Numeric},
    {'R', 18, true, &err::kKmartLength, &err::kKmartNumeric},
    {'S', 0, true, nullptr, &err::kMatrix25Numeric},
    {'T', 0, true, nullptr, nullptr},
    {'V', 1, true, &err::kFimLength, &err::kFimCharacter},
};

// Empty data passes, so a type without a length rule, such as D, accepts it here. Digits outside
// ASCII are refused.
bool allDigits(std::u16string_view data) {
  return std::all_of(data.begin(), data.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// FIM data is one of the letters A to D.
bool fimCharacter(std::u16string_view data) {
  return data.size() == 1 && data[0] >= u'A' && data[0] <= u'D';
}

// A record type must be a visible character: a control byte would cut the record or end it.
bool visibleType(char type) {
  // The cast keeps bytes from 0x80 up positive where char is signed, so they count as visible. A
  // space (0x20) is refused.
  return static_cast<unsigned char>(type) > 0x20 && type != 0x7F;
}

// Returns the same Checks object, so a caller can go on chaining its own checks. The open check
// comes first.
Checks& placeChecks(Checks& checks, int x, int y, int rotation, int narrow, int wide, int height) {
  const Failure& bad = err::kBarcodeVariable;
  return checks.open()
      .position(x, y, bad)
      .range("rotation", rotation, 1, 4, bad)
      .atMost("narrow", narrow, kMaxBarWidth, bad)
      .atMost("wide", wide, kMaxBarWidth, bad)
      .atMost("height", height, kMaxHeight, bad);
}

// The head of a barcode record; `letter` and `size` (the height as three digits) must outlive it.
RecordHead barcodeHead(int rotation, const char& letter, int narrow, int wide, const char* size,
                       int y, int x) {
  // The wide width goes in the horizontal multiplier and the narrow one in the vertical. Rotation
  // 1, type A, narrow 2, wide 5, height 80, y 50 and x 100 give the head "1A5208000500100".
  return {rotation,
          std::string_view(&letter, 1),
          multiplierChar(wide),
          multiplierChar(narrow),
          std::string_view(size, 3),
          y,
          x};
}

}  // namespace

// Length is tested before characters: for type B, "12A" gets the length refusal and "1234567890A"
// the numeric one.
const Failure* barcodeDataRule(char type, std::u16string_view data, char& letter) {
  // Set before any rule runs, so the caller has a record type even after a refusal. The caller's
  // case is kept: "a" follows the rules of A but is written as "a".
  letter = type;
  const char upper = asciiUpper(type);
  const Symbology* sym = nullptr;
  if ((type >= 'A' && type <= 'Z') || (type >= 'a' && type <= 'z'))
    for (const Symbology& s : kSymbologies)
      if (s.letter == upper) sym = &s;
  if (!sym) return &err::kBarcodeType;
  // With exact false the length is only an upper limit: type K takes 14 characters or fewer, while
  // type B takes exactly 11.
  if (sym->lengthFailure && (sym->exact ? data.size() != sym->length : data.size() > sym->length))
    return sym->lengthFailure;
  if (sym->characterFailure && !(upper == 'V' ? fimCharacter(data) : allDigits(data)))
    return sym->characterFailure;
  // POSTNET and FIM are written in lower case whatever the caller gave.
  if (upper == 'P' || upper == 'V') letter = asciiLower(upper);
  return nullptr;
}

int prnBarcode(Driver& d, int x, int y, int rotation, char type, int narrow, int wide, int height,
               char mode, int amount, const char16_t* data) {
  const std::u16string_view text = platform::view16(data);
  char letter = type;
  // The rule is worked out before the checks run but reported through them. It is null when the
  // data passes, so the check below must pick another failure object rather than dereference it.
  const Failure* rule = barcodeDataRule(type, text, letter);
  // Starts as None so that the two digit checks below read a defined value even when the mode
  // letter is unknown.
  Increment inc = Increment::None;
  const bool knownMode = incrementOf(asciiUpper(mode), inc);
  Checks checks(d, caption::kPrnBarcode);
  placeChecks(checks, x, y, rotation, narrow, wide, height)
      .atMost("amount", amount, kMaxAmount, err::kBarcodeVariable)
      .text("data", data, err::kBarcodeVariable)
      .noCommandBytes("text", text, err::kBarcodeVariable)
      .that(rule == nullptr, rule ? *rule : err::kBarcodeType,
            "the type letter is not known, or the data does not suit the type")
      .letter("mode", mode, knownMode, "A, B, C, D or N", err::kBarcodeMode)
      .that(inc != Increment::Up || endsInDigit(text), err::kBarcodeNumericUp,
            "mode A counts the data up: it must end in a digit")
      .that(inc != Increment::Down || endsInDigit(text), err::kBarcodeNumericDown,
            "mode C counts the data down: it must end in a digit");
  if (int rc = checks.result()) return rc;

  char size[4];
  platform::On_Change3(height, size);
  // The head views the local letter and size, and the two temporary strings last until putRecord
  // returns. The increment line follows the record: mode A with amount 5 adds "+05" and CR LF.
  return putRecord(d, {}, barcodeHead(rotation, letter, narrow, wide, size, y, x), toLatin1(text),
                   incrementLine(inc, amount), caption::kPrnBarcode);
}

int prnBarcodeMorvell(Driver& d, int x, int y, int rotation, char type, int narrow, int wide,
                      int height, char, int, const char16_t* data, int kind, const char16_t* name,
                      const char16_t* text, int, int step) {
  // The mode, the amount and the unnamed int before step are ignored. Type E in either case puts
  // the data ahead of the reference or command.
  const FieldData field{data, kind, name, text, step, asciiUpper(type) == 'E'};
  Checks checks(d, caption::kPrnBarcodeMorvell);
  placeChecks(checks, x, y, rotation, narrow, wide, height)
      .letter("type", type, visibleType(type), "a visible character", err::kBarcodeVariable);
  fieldDataChecks(checks, field, err::kBarcodeVariable);
  if (int rc = checks.result()) return rc;
  char size[4];
  platform::On_Change3(height, size);
  // The type goes out exactly as given, without the lower-casing that prnBarcode applies to P and
  // V.
  return putFieldRecord(d, field, barcodeHead(rotation, type, narrow, wide, size, y, x),
                        caption::kPrnBarcodeMorvell);
}

}  // namespace kova::elements
