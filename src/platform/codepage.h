// The library's "ANSI code page": the single- or double-byte code page into which text records
// are converted. Windows-1252 unless the host selects another one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kova::platform {

class CodePageConverter {
 public:
  static constexpr int kDefaultCodePage = 1252;
  static constexpr int kUtf8 = 65001;

  CodePageConverter();
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  // True when the code page is one the library can convert to.
  static bool isSupported(int codePage);
  // Selects the code page; false (and no change) when it is not supported or the system lacks
  // it.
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
  // The system's converters of the code pages used so far, each opened once; they and the
  // three functions below are the system-specific part (iconv, or the Windows conversions).
  struct Converters;
  // True when the system converts the code page.
  bool systemHas(int codePage);
  // Appends the bytes of one character (one or two UTF-16 units) in the selected code page;
  // false when the page lacks it.
  bool encodeOne(std::u16string_view character, std::string& out);
  // Appends text in the selected code page as UTF-16; each byte of an undefined or cut-off
  // sequence becomes one U+FFFD.
  void decode(std::string_view text, std::u16string& out);

  int codePage_ = kDefaultCodePage;
  std::unique_ptr<Converters> converters_;
};

}  // namespace kova::platform
