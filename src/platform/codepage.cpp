#include "platform/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/compositions.h"
#include "platform/unicode.h"

namespace kova::platform {

namespace {

const char* iconvName(int codePage) {
  switch (codePage) {
    case 874:
      return "CP874";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1252:
      return "CP1252";
    case 1253:
      return "CP1253";
    case 1254:
      return "CP1254";
    case 1255:
      return "CP1255";
    case 1256:
      return "CP1256";
    case 1257:
      return "CP1257";
    case 1258:
      return "CP1258";
    default:
      return nullptr;
  }
}

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

bool isCombiningMark(char16_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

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

CodePageConverter::~CodePageConverter() {
  for (auto& [page, cd] : descriptors_)
    if (cd != kNoDescriptor) iconv_close(cd);
  for (auto& [page, cd] : reverse_)
    if (cd != kNoDescriptor) iconv_close(cd);
}

bool CodePageConverter::isSupported(int codePage) {
  return codePage == kUtf8 || iconvName(codePage) != nullptr;
}

iconv_t CodePageConverter::descriptor(int codePage) {
  auto it = descriptors_.find(codePage);
  if (it != descriptors_.end()) return it->second;
  const char* name = iconvName(codePage);
  iconv_t cd = name ? iconv_open(name, "UTF-16LE") : kNoDescriptor;
  descriptors_.emplace(codePage, cd);
  return cd;
}

iconv_t CodePageConverter::reverseDescriptor(int codePage) {
  auto it = reverse_.find(codePage);
  if (it != reverse_.end()) return it->second;
  const char* name = iconvName(codePage);
  iconv_t cd = name ? iconv_open("UTF-16LE", name) : kNoDescriptor;
  reverse_.emplace(codePage, cd);
  return cd;
}

bool CodePageConverter::select(int codePage) {
  if (!isSupported(codePage)) return false;
  if (codePage != kUtf8 && descriptor(codePage) == kNoDescriptor) return false;
  codePage_ = codePage;
  return true;
}

bool CodePageConverter::convertOne(iconv_t cd, std::u16string_view unit, std::string& out) {
  char in[4];
  for (size_t i = 0; i < unit.size(); ++i) {
    in[2 * i] = static_cast<char>(unit[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(unit[i] >> 8);
  }
  char buf[16];
  char* inp = in;
  size_t inLeft = unit.size() * 2;
  char* outp = buf;
  size_t outLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
  // Flush a shift state, should the code page have one.
  if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1)) return false;
  out.append(buf, static_cast<size_t>(outp - buf));
  return true;
}

std::string CodePageConverter::toAnsi(std::u16string_view text) {
  // Plain ASCII text (the common case of labels) is the same in UTF-8 and in the Windows code
  // pages; the Asian ones are left to iconv.
  if ((codePage_ >= 1250 || codePage_ == kUtf8) &&
      std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  if (codePage_ == kUtf8) return utf16ToUtf8(text);
  iconv_t cd = descriptor(codePage_);
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    if (i + 1 < text.size() && isCombiningMark(text[i + 1])) {
      char16_t composed = compose(c, text[i + 1]);
      if (composed && cd != kNoDescriptor &&
          convertOne(cd, std::u16string_view(&composed, 1), out)) {
        i += 2;
        continue;
      }
    }
    // ASCII is the same in the Windows code pages; the Asian ones are left to iconv.
    if (c < 0x80 && codePage_ >= 1250) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      units = 2;
    if (cd == kNoDescriptor || !convertOne(cd, text.substr(i, units), out)) out.push_back('?');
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
  iconv_t cd = reverseDescriptor(codePage_);
  std::u16string out;
  if (cd == kNoDescriptor) {
    out.assign(text.size(), u'\uFFFD');
    return out;
  }
  out.reserve(text.size());
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inp = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[256];
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    for (char* q = buf; q + 1 < outp; q += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(q[0]) |
                                          static_cast<unsigned char>(q[1]) << 8));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An undefined or cut-off sequence: one byte of it stands for one unknown character.
      out.push_back(u'\uFFFD');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      ++inp;
      --inLeft;
    }
  }
  return out;
}

}  // namespace kova::platform
