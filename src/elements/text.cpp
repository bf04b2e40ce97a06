/*
 * Prints one line of resident-font text, either as a plain record or as a record with a field
 * definition or reference. Both functions gather the arguments in a TextPlace, run the shared
 * placement checks and then their own, and build the font fields only when all have passed.
 * prnText writes its parts directly, while prnTextMorvell leaves the assembly to putFieldRecord.
 */
#include "elements/text.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::elements {

namespace {

constexpr unsigned kMaxMultiplier = 24;
constexpr unsigned kMaxFont = 12;
constexpr unsigned kMaxSize = 999;
// incrementLine writes the amount as two digits, so 99 is the largest that fits.
constexpr unsigned kMaxAmount = 99;
// Fonts 11 and 12 carry their size as one digit after "00".
constexpr int kMaxSmallFontSize = 9;

// Font 10 has no font character; fonts 11 and 12 hold sizes up to 9 only.
bool fontHasSize(int font, int size) {
  // Refusing font 10 here also keeps it out of fontFields, which would give it the character of
  // font 12. Fonts 0 to 8 pass with whatever size placeChecks allows, because their size field is
  // "000" regardless.
  if (font == 10) return false;
  if (font == 11 || font == 12) return size <= kMaxSmallFontSize;
  return true;
}

// The checks both text functions share, in their order: position, rotation, multipliers, font,
// size.
Checks& placeChecks(Checks& checks, const TextPlace& p) {
  const Failure& bad = err::kTextVariable;
  return checks.open()
      .position(p.x, p.y, bad)
      .range("rotation", p.rotation, 1, 4, bad)
      .atMost("hmul", p.hmul, kMaxMultiplier, bad)
      .atMost("vmul", p.vmul, kMaxMultiplier, bad)
      .atMost("font", p.font, kMaxFont, bad)
      .atMost("size", p.size, kMaxSize, bad);
}

}  // namespace

namespace {

// The record type and size field of a font.
struct FontFields {
  char type;
  char size[3];
};

FontFields fontFields(const TextPlace& p) {
  FontFields f{};
  if (p.font <= 8) {
    f.type = static_cast<char>('0' + p.font);
    f.size[0] = f.size[1] = f.size[2] = '0';
  } else if (p.font == 9) {
    f.type = '9';
    platform::writeDec3(f.size, p.size);
  } else {
    f.type = p.font == 11 ? ':' : ';';
    f.size[0] = f.size[1] = '0';
    // A single digit is enough only because fontHasSize has limited the size to 9; size 7 gives
    // "007".
    f.size[2] = static_cast<char>('0' + p.size);
  }
  return f;
}

// The record head of a text: rotation, font character, multipliers, size field, row, column.
RecordHead textHead(const TextPlace& p, const FontFields& f) {
  // The type and size views point into f, so f must outlive the returned head. Both callers keep
  // it in a local variable until the record is written.
  return {p.rotation,
          std::string_view(&f.type, 1),
          multiplierChar(p.hmul),
          multiplierChar(p.vmul),
          std::string_view(f.size, 3),
          p.y,
          p.x};
}

}  // namespace

int prnText(Driver& d, int x, int y, int rotation, int font, int size, int hmul, int vmul,
            char mode, int amount, const char16_t* data) {
  const TextPlace place{x, y, rotation, font, size, hmul, vmul};
  const std::u16string_view text = platform::view16(data);
  const char letter = asciiUpper(mode);
  // Stays None for M, N and unknown letters, so the two digit checks below pass for them; an
  // unknown letter is caught through knownMode instead. With mode A, "AB9" is accepted and "9A" is
  // refused.
  Increment inc = Increment::None;
  const bool mirrored = letter == 'M';
  const bool knownMode = mirrored || incrementOf(letter, inc);
  Checks checks(d, caption::kPrnText);
  placeChecks(checks, place)
      .atMost("amount", amount, kMaxAmount, err::kTextVariable)
      .that(fontHasSize(font, size), err::kTextVariable,
            "font 10 takes no size, fonts 11 and 12 sizes 0 to 9")
      .text("data", data, err::kTextVariable)
      .noCommandBytes("text", text, err::kTextVariable)
      .letter("mode", mode, knownMode, "A, B, C, D, N or M", err::kTextMode)
      .that(inc != Increment::Up || endsInDigit(text), err::kTextNumericUp,
            "mode A counts the data up: it must end in a digit")
      .that(inc != Increment::Down || endsInDigit(text), err::kTextNumericDown,
            "mode C counts the data down: it must end in a digit");
  if (int rc = checks.result()) return rc;

  // Written straight into command_buf: text records are the most frequent of all.
  const FontFields f = fontFields(place);
  // Mode M puts the mirror line on both sides of the record, whereas an increment line goes after
  // it only.
  const std::string after = mirrored ? std::string(cmd::kMirrorLine) : incrementLine(inc, amount);
  return putRecord(d, mirrored ? cmd::kMirrorLine : "", textHead(place, f), toAnsi(d, text), after,
                   caption::kPrnText);
}

// The unnamed mode, amount and value parameters are ignored, so this variant adds no increment or
// mirror line.
int prnTextMorvell(Driver& d, int x, int y, int rotation, int font, int size, int hmul, int vmul,
                   char, int, const char16_t* data, int kind, const char16_t* name,
                   const char16_t* text, int, int step) {
  const TextPlace place{x, y, rotation, font, size, hmul, vmul};
  // The final false is dataFirst: a text record does not put data ahead of a reference, so data
  // may be null for kinds 1, 2 and 5.
  const FieldData field{data, kind, name, text, step, false};
  Checks checks(d, caption::kPrnTextMorvell);
  placeChecks(checks, place)
      .that(fontHasSize(font, size), err::kTextVariable,
            "font 10 takes no size, fonts 11 and 12 sizes 0 to 9");
  fieldDataChecks(checks, field, err::kTextVariable);
  if (int rc = checks.result()) return rc;
  const FontFields f = fontFields(place);
  return putFieldRecord(d, field, textHead(place, f), caption::kPrnTextMorvell);
}

}  // namespace kova::elements
