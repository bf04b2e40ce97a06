// The refusals every exported function shares: the connection must be open, arguments are
// checked in a declared order, fixed-width fields must hold their values, and lines must fit
// the room left in their buffer.
#pragma once

#include <string>
#include <string_view>

#include "codes/codes.h"
#include "core/commands.h"
#include "core/driver.h"

namespace kova {

// True when v lies in lo..hi.
constexpr bool inRange(long long v, long long lo, long long hi) {
  return v >= lo && v <= hi;
}
// True when v, compared as an unsigned value, is at most max (so negative values are out).
constexpr bool atMostUnsigned(int v, unsigned max) {
  return static_cast<unsigned>(v) <= max;
}
// True when v fits a field of `digits` decimal digits (0 to 9, 99, 999 or 9999).
constexpr bool fitsDigits(long long v, int digits) {
  long long limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  return v >= 0 && v < limit;
}

// Rows and columns of records are four-digit fields.
inline constexpr int kMaxPosition = 9999;
constexpr bool validPosition(long long v) {
  return inRange(v, 0, kMaxPosition);
}

// The checks of one call, in the order they are declared; the first that fails is reported
// (with the caption) and its code returned by result(). Later checks are not looked at. A check
// that names its argument says, in the last error, which argument was wrong, its value and its
// valid values; the text is made only when the check fails.
class Checks {
 public:
  Checks(Driver& d, const wchar_t* caption) : d_(d), caption_(caption) {}

  // The connection must be open (3080).
  Checks& open() {
    return that(d_.isOpen(), err::kNotOpened, "the printer is not opened: open it first");
  }
  Checks& that(bool ok, const Failure& failure) {
    if (!failed_ && !ok) {
      failed_ = true;
      failure_ = failure;
    }
    return *this;
  }
  // A check with its reason in words.
  Checks& that(bool ok, const Failure& failure, const char* why) {
    if (!failed_ && !ok) explain(why);
    return that(ok, failure);
  }
  // A value of a named argument: lo to hi.
  Checks& range(const char* name, long long v, long long lo, long long hi, const Failure& failure) {
    const bool ok = inRange(v, lo, hi);
    if (!failed_ && !ok) explainValue(name, v, rangeText(lo, hi));
    return that(ok, failure);
  }
  // A named argument compared as an unsigned value: 0 to max.
  Checks& atMost(const char* name, int v, unsigned max, const Failure& failure) {
    const bool ok = atMostUnsigned(v, max);
    if (!failed_ && !ok) explainValue(name, v, rangeText(0, max));
    return that(ok, failure);
  }
  // A named argument with a condition and its valid values in words ("1 or 2").
  Checks& value(const char* name, long long v, bool ok, const char* valid, const Failure& failure) {
    if (!failed_ && !ok) explainValue(name, v, valid);
    return that(ok, failure);
  }
  // A named letter argument with its valid letters in words.
  Checks& letter(const char* name, char v, bool ok, const char* valid, const Failure& failure) {
    if (!failed_ && !ok) explainLetter(name, v, valid);
    return that(ok, failure);
  }
  // A named argument of `n` decimal digits: 0 to 9, 99, 999 ...
  Checks& digits(const char* name, long long v, int n, const Failure& failure) {
    long long hi = 1;
    for (int i = 0; i < n; ++i) hi *= 10;
    return range(name, v, 0, hi - 1, failure);
  }
  // A memory module argument: 1 (module A) or 2 (module B).
  Checks& module(int v, const Failure& failure) {
    return value("module", v, v == 1 || v == 2, "1 or 2", failure);
  }
  // A named text that may not hold a CR, LF or STX: the first two would end the record or line
  // and the rest would be read as commands, an STX starts a command. A null text passes (the
  // check for a required text refuses it).
  Checks& noCommandBytes(const char* name, std::u16string_view text, const Failure& failure);
  Checks& noCommandBytes(const char* name, std::string_view text, const Failure& failure);
  Checks& noCommandBytes(const char* name, const char16_t* text, const Failure& failure) {
    return noCommandBytes(name, text ? std::u16string_view(text) : std::u16string_view(), failure);
  }
  Checks& noCommandBytes(const char* name, const char* text, const Failure& failure) {
    return noCommandBytes(name, text ? std::string_view(text) : std::string_view(), failure);
  }
  // A record's position: column x, then row y, each 0 to 9999.
  Checks& position(int x, int y, const Failure& failure) {
    return range("x", x, 0, kMaxPosition, failure).range("y", y, 0, kMaxPosition, failure);
  }
  // A required text: not null.
  Checks& text(const void* p, const Failure& failure) { return that(p != nullptr, failure); }
  Checks& text(const char* name, const void* p, const Failure& failure) {
    if (!failed_ && !p) explainNull(name);
    return text(p, failure);
  }
  // A required text: not null and not empty.
  Checks& nonEmpty(const char16_t* p, const Failure& failure) {
    return that(p != nullptr && *p != 0, failure);
  }
  template <typename Char>
  Checks& nonEmpty(const char* name, const Char* p, const Failure& failure) {
    const bool ok = p != nullptr && *p != 0;
    if (!failed_ && !ok) p ? explainEmpty(name) : explainNull(name);
    return that(ok, failure);
  }
  int result(MessageStyle style = MessageStyle::Exclamation) {
    return failed_ ? d_.fail(failure_, caption_, style) : 0;
  }

 private:
  void explain(const char* why) { d_.explain(why); }
  Checks& refuseCommandBytes(const char* name, bool found, const Failure& failure);
  void explainValue(const char* name, long long v, const std::string& valid);
  void explainLetter(const char* name, char v, const char* valid);
  void explainNull(const char* name);
  void explainEmpty(const char* name);
  static std::string rangeText(long long lo, long long hi);

  Driver& d_;
  const wchar_t* caption_;
  bool failed_ = false;
  Failure failure_{0, nullptr};
};

// Explains a refusal with 3081: which line did not fit, and the room left.
void explainFull(Driver& d, const FixedBuffer& buf, const char* which, size_t needed);

// Copy a finished line to the end of a fixed buffer: 0, or 3081 with nothing written.
int putCommand(Driver& d, std::string_view line, const wchar_t* caption);
int putSet(Driver& d, std::string_view line, const wchar_t* caption);
int putAfter(Driver& d, std::string_view line, const wchar_t* caption);

}  // namespace kova
