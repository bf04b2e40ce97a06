/*
 * Checks the arguments of an RSS symbol and writes its record as one line, with an optional second
 * text after the first. There is no mode letter, so the record simply ends in CR LF. The symbol
 * type decides whether the segment count is checked and written at all.
 */
#include "symbols2d/rss.h"

#include <string_view>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/format.h"
#include "core/record.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::symbols2d {

namespace {

constexpr int kMaxSize = 999;
// Bounds both the multiplier and the type digit, since each is written as a single character by
// adding it to '0'.
constexpr unsigned kMaxDigit = 9;
constexpr unsigned kMaxSegments = 22;
// The members of the family the printer knows; only the expanded one, E, has segments.
constexpr std::string_view kTypes = "RLSTDE";
constexpr char kExpanded = 'E';

}  // namespace

int bar2dRss(Driver& d, int x, int y, int rotation, int multiplier, int size, char type,
             int typeDigit, int segments, const char16_t* data, const char16_t* second) {
  // The comparison is exact, and a lower-case 'e' is not in kTypes either, so it is refused rather
  // than treated as expanded.
  const bool expanded = type == kExpanded;
  // An odd segment count such as 7 fails for type E but passes for type R, where it is ignored.
  if (int rc =
          Checks(d, caption::kRss)
              .open()
              .position(x, y, err::kRssVariable)
              .range("rotation", rotation, 1, 4, err::kRssVariable)
              .atMost("multiplier", multiplier, kMaxDigit, err::kRssVariable)
              .atMost("typeDigit", typeDigit, kMaxDigit, err::kRssVariable)
              .range("size", size, 0, kMaxSize, err::kRssVariable)
              .letter("type", type, kTypes.find(type) != std::string_view::npos,
                      "R, L, S, T, D or E", err::kRssVariable)
              .value("segments", segments,
                     !expanded || (atMostUnsigned(segments, kMaxSegments) && segments % 2 == 0),
                     "an even number of 0 to 22", err::kRssVariable)
              .text("data", data, err::kRssVariable)
              .noCommandBytes("data", data, err::kRssVariable)
              .noCommandBytes("second", second, err::kRssVariable)
              .result())
    return rc;

  const char digit = static_cast<char>('0' + multiplier);
  std::string sizeField;
  platform::appendDec3(sizeField, size);
  std::string line;
  appendHead(line, {rotation, "W1k", digit, digit, sizeField, y, x});
  line += type;
  line += static_cast<char>('0' + typeDigit);
  line += "00";
  if (expanded) appendDec2(line, segments);
  line += toAnsi(d, platform::view16(data));
  // The '|' is written only together with a second text, so null and empty both leave the record
  // without a separator.
  if (second && *second) {
    line += '|';
    line += toAnsi(d, platform::view16(second));
  }
  line += "\r\n";
  return putCommand(d, line, caption::kRss);
}

}  // namespace kova::symbols2d
