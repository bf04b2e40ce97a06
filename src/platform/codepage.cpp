/*
 * Converts text between UTF-16 and the selected code page, handling here what needs no table and
 * leaving the rest to the system's converters. A conversion tries plain ASCII first, then UTF-8,
 * and then goes through systemHas before it uses encodeOne or decode. The selected page is the
 * state both directions share, and it changes only when select succeeds.
 */
#include "platform/codepage.h"

#include <algorithm>

#include "platform/compositions.h"
#include "platform/unicode.h"

namespace kova::platform {

namespace {

constexpr int kSupported[] = {874,  932,  936,  949,  950,  1250, 1251,
                              1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool isCombiningMark(char16_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

// The binary search relies on kCompositions being sorted by base and then by mark, the order that
// less defines. A pair that is not in the table gives 0, which callers take as "no composed
// letter".
char16_t compose(char16_t base, char16_t mark) {
  const Composition key{base, mark, 0};
  auto less = [](const Composition& a, const Composition& b) {
    return a.base != b.base ? a.base < b.base : a.mark < b.mark;
  };
  auto it = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), key, less);
  if (it != std::end(kCompositions) && it->base == base && it->mark == mark) return it->composed;
  return 0;
}

}  // namespace

bool CodePageConverter::isSupported(int codePage) {
  return codePage == kUtf8 ||
         std::find(std::begin(kSupported), std::end(kSupported), codePage) != std::end(kSupported);
}

bool CodePageConverter::select(int codePage) {
  if (!isSupported(codePage)) return false;
  // UTF-8 is converted without the system's converters, so it is never refused for lack of one.
  if (codePage != kUtf8 && !systemHas(codePage)) return false;
  codePage_ = codePage;
  return true;
}

std::string CodePageConverter::toAnsi(std::u16string_view text) {
  // Plain ASCII text (the common case of labels) is the same in UTF-8 and in the Windows code
  // pages; the Asian ones are left to the system.
  if ((codePage_ >= 1250 || codePage_ == kUtf8) &&
      std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  if (codePage_ == kUtf8) return utf16ToUtf8(text);
  const bool available = systemHas(codePage_);
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    // This comes before the ASCII shortcut because the base is often an ASCII letter. If the table
    // holds "e" with U+0301, code page 1252 gets the single byte 0xE9; handled later, the "e"
    // would go out alone. When the page lacks the composed letter, the base is converted by itself
    // and the mark in the next turn.
    if (i + 1 < text.size() && isCombiningMark(text[i + 1])) {
      char16_t composed = compose(c, text[i + 1]);
      if (composed && available && encodeOne(std::u16string_view(&composed, 1), out)) {
        i += 2;
        continue;
      }
    }
    // ASCII is the same in the Windows code pages; the Asian ones are left to the system.
    if (c < 0x80 && codePage_ >= 1250) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A surrogate pair is one character and must be encoded as one, so a pair the page lacks gives
    // one "?" and not two. A surrogate without its partner goes on as a single unit.
    size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      units = 2;
    if (!available || !encodeOne(text.substr(i, units), out)) out.push_back('?');
    i += units;
  }
  return out;
}

std::u16string CodePageConverter::fromAnsi(std::string_view text) {
  if ((codePage_ >= 1250 || codePage_ == kUtf8) &&
      std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::u16string(text.begin(), text.end());
  if (codePage_ == kUtf8) return utf8ToUtf16(text);
  std::u16string out;
  if (!systemHas(codePage_)) {
    // Without a converter nothing can be decoded, so each input byte becomes one U+FFFD.
    out.assign(text.size(), u'\uFFFD');
    return out;
  }
  out.reserve(text.size());
  decode(text, out);
  return out;
}

}  // namespace kova::platform
