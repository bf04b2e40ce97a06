// The refusals every exported function shares: the connection must be open, arguments are
// checked in a declared order, fixed-width fields must hold their values, and lines must fit
// the room left in their buffer.
#pragma once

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
// (with the caption) and its code returned by result(). Later checks are not looked at.
class Checks {
 public:
  Checks(Driver& d, const wchar_t* caption) : d_(d), caption_(caption) {}

  // The connection must be open (3080).
  Checks& open() { return that(d_.isOpen(), err::kNotOpened); }
  Checks& that(bool ok, const Failure& failure) {
    if (!failed_ && !ok) {
      failed_ = true;
      failure_ = failure;
    }
    return *this;
  }
  // A record's position: column x, then row y.
  Checks& position(int x, int y, const Failure& failure) {
    return that(validPosition(x), failure).that(validPosition(y), failure);
  }
  // A required text: not null.
  Checks& text(const void* p, const Failure& failure) { return that(p != nullptr, failure); }
  // A required text: not null and not empty.
  Checks& nonEmpty(const char16_t* p, const Failure& failure) {
    return that(p != nullptr && *p != 0, failure);
  }
  int result() { return failed_ ? d_.fail(failure_, caption_) : 0; }

 private:
  Driver& d_;
  const wchar_t* caption_;
  bool failed_ = false;
  Failure failure_{0, nullptr};
};

// Copy a finished line to the end of a fixed buffer: 0, or 3081 with nothing written.
int putCommand(Driver& d, std::string_view line, const wchar_t* caption);
int putSet(Driver& d, std::string_view line, const wchar_t* caption);
int putAfter(Driver& d, std::string_view line, const wchar_t* caption);

}  // namespace kova
