// The system part of the code-page conversions on Windows: WideCharToMultiByte with composite
// checking and without best-fit mappings (a character the page lacks becomes "?", never a
// look-alike), and MultiByteToWideChar one character at a time.
#include <windows.h>

#include "platform/codepage.h"

namespace kova::platform {

struct CodePageConverter::Converters {};

CodePageConverter::CodePageConverter() : converters_(std::make_unique<Converters>()) {}

CodePageConverter::~CodePageConverter() = default;

bool CodePageConverter::systemHas(int codePage) {
  CPINFO info;
  return GetCPInfo(static_cast<UINT>(codePage), &info) != 0;
}

bool CodePageConverter::encodeOne(std::u16string_view character, std::string& out) {
  const UINT page = static_cast<UINT>(codePage_);
  const auto* units = reinterpret_cast<const wchar_t*>(character.data());
  const int count = static_cast<int>(character.size());
  char buf[16];
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(page, WC_COMPOSITECHECK | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS,
                              units, count, buf, sizeof buf, "?", &usedDefault);
  if (n <= 0 || usedDefault) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

void CodePageConverter::decode(std::string_view text, std::u16string& out) {
  const UINT page = static_cast<UINT>(codePage_);
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<BYTE>(text[i]);
    const size_t length = IsDBCSLeadByteEx(page, lead) && i + 1 < text.size() ? 2 : 1;
    wchar_t units[4];
    const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data() + i,
                                      static_cast<int>(length), units, 4);
    if (n <= 0) {
      // An undefined or cut-off sequence: one byte of it stands for one unknown character.
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    out.append(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(n));
    i += length;
  }
}

}  // namespace kova::platform
