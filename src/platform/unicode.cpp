/*
 * Converts text between wide, UTF-16, UTF-8 and Latin-1 forms, one code point at a time. UTF-16
 * input is read through next16, which joins surrogate pairs, and UTF-16 output goes through put16,
 * which splits them. Both replace what is not a Unicode scalar value with U+FFFD, so bad input
 * never stops these conversions. The Latin-1 narrowing works on single units and stops at the
 * first one that does not fit.
 */
#include "platform/unicode.h"

namespace kova::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D and its low ten bits 0x200 give
// 0xDE00.
void put16(std::u16string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Expects a scalar value and does not check it; next16 returns nothing else. U+20AC takes the
// three-byte form E2 82 AC.
void put8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Reads one code point from UTF-16 at i, advancing i.
char32_t next16(std::u16string_view s, size_t& i) {
  // Precondition: i is inside the text. An unpaired surrogate uses up one unit only, so the unit
  // after it is still read on its own.
  char16_t c = s[i++];
  if (isHigh(c) && i < s.size() && isLow(s[i])) {
    char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i] - 0xDC00);
    ++i;
    return cp;
  }
  if (isHigh(c) || isLow(c)) return kReplacement;
  return c;
}

}  // namespace

std::u16string wideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  if constexpr (sizeof(wchar_t) == 2) {
    // Windows: wide text is UTF-16 already; an unpaired surrogate becomes U+FFFD.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.data()), text.size());
    for (size_t i = 0; i < units.size();) put16(out, next16(units, i));
  } else {
    // Each wide character is a whole code point here, so surrogate values are replaced one by one,
    // even when two would form a pair.
    for (wchar_t w : text) put16(out, static_cast<char32_t>(w));
  }
  return out;
}

std::u16string wideToUtf16(const wchar_t* text) {
  return text ? wideToUtf16(std::wstring_view(text)) : std::u16string();
}

std::wstring utf16ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  if constexpr (sizeof(wchar_t) == 2) {
    std::u16string checked;
    checked.reserve(text.size());
    for (size_t i = 0; i < text.size();) put16(checked, next16(text, i));
    out.assign(checked.begin(), checked.end());
  } else {
    // A surrogate pair becomes one wide character, so the result can be shorter than the input.
    for (size_t i = 0; i < text.size();) out.push_back(static_cast<wchar_t>(next16(text, i)));
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) put8(out, next16(text, i));
  return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes: 110 one, 1110 two, 11110
    // three. A stray continuation byte gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is malformed too; this check also keeps the reads
    // below in bounds.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      put16(out, kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The least value each length may encode: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra]) {
      put16(out, kReplacement);
      // Only one byte is skipped, so a valid character after a broken sequence survives: E2 82 41
      // gives U+FFFD twice, then "A".
      ++i;
      continue;
    }
    // Encoded surrogates and values above U+10FFFF pass the checks so far; put16 turns each whole
    // sequence into one U+FFFD.
    put16(out, cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string narrowLatin1(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c > 0xFF) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

size_t length16(const char16_t* text) {
  if (!text) return 0;
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace kova::platform
