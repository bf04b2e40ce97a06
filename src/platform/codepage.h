// The library's "ANSI code page": the single- or double-byte code page into which text records
// are converted. Windows-1252 unless the host selects another one.
#pragma once

#include <iconv.h>

#include <map>
#include <string>
#include <string_view>

namespace kova::platform {

class CodePageConverter {
 public:
  static constexpr int kDefaultCodePage = 1252;
  static constexpr int kUtf8 = 65001;

  CodePageConverter() = default;
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  // True when the code page is one the library can convert to.
  static bool isSupported(int codePage);
  // Selects the code page; false (and no change) when it is not supported or iconv lacks it.
  bool select(int codePage);
  int codePage() const { return codePage_; }

  // Converts UTF-16 text to the selected code page. A base letter followed by a combining mark
  // becomes the precomposed letter when the code page holds it; every character that the code
  // page cannot hold becomes "?".
  std::string toAnsi(std::u16string_view text);
  // Converts text in the selected code page back to UTF-16, as a renderer that takes code-page
  // text reads it; a byte sequence the code page does not define becomes U+FFFD.
  std::u16string fromAnsi(std::string_view text);

 private:
  iconv_t descriptor(int codePage);
  iconv_t reverseDescriptor(int codePage);
  // Appends the conversion of one character (one or two UTF-16 units); false when the code
  // page lacks it.
  bool convertOne(iconv_t cd, std::u16string_view unit, std::string& out);

  int codePage_ = kDefaultCodePage;
  std::map<int, iconv_t> descriptors_;
  std::map<int, iconv_t> reverse_;
};

}  // namespace kova::platform
