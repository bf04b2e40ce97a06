/*
 * Opens a directory's set of font files for a connection, and places the current picture as a
 * named graphic. The open streams belong to ElementsState, which closes them on the next open or
 * close of the connection and on destruction. The two functions are independent: prnTextChinese
 * uses the last picture and does not read the font files.
 */
#include "elements/chinese_font.h"

#include <cstring>
#include <string>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/text.h"
#include "elements/elements_state.h"
#include "graphics/download.h"
#include "graphics/pcx.h"
#include "platform/caller_file.h"
#include "platform/unicode.h"

namespace kova::elements {

namespace {

// The font files, in the order they are opened; each follows the directory and a separator.
constexpr const char* kFontFiles[ElementsState::kChineseFontFiles] = {
    "STDFONT1.15", "STDFONTS.15", "SPCFONT.15",  "SPCFSUPP.15",
    "STDFONT.24",  "SPCFONT.24",  "SPCFSUPP.24",
};
// The longest directory whose paths fit the 100-byte path buffer.
constexpr size_t kMaxDirectory = 87;

}  // namespace

// The directory limit follows from the 100-byte path: 87 bytes, a separator, the longest file name
// of 11 and a closing NUL. A refused directory returns before the files of an earlier call are
// closed.
int openChineseFont(Driver& d, const char* directory) {
  if (int rc = Checks(d, caption::kOpenChineseFont)
                   .open()
                   .that(directory != nullptr && *directory != 0 &&
                             std::strlen(directory) <= kMaxDirectory,
                         err::kChineseFontVariable, "directory must be a text of 1 to 87 bytes")
                   .result())
    return rc;
  ElementsState& e = elements::state(d);
  // Must come before the loop, which overwrites the stored pointers and would otherwise leak the
  // open streams.
  e.closeFontFiles();
  for (int i = 0; i < ElementsState::kChineseFontFiles; ++i) {
    const std::string path = std::string(directory) + "/" + kFontFiles[i];
    platform::CallerFile file;
    const platform::FileRefusal refusal = file.open(path);
    if (refusal == platform::FileRefusal::None) e.chinese_font_files[i] = file.releaseAsStream();
    // Catches both a refused open and a null stream from releaseAsStream. The second case has no
    // refusal of its own, so it is described as CannotOpen.
    if (!e.chinese_font_files[i]) {
      d.explain(platform::describeRefusal(path, refusal == platform::FileRefusal::None
                                                    ? platform::FileRefusal::CannotOpen
                                                    : refusal));
      // The index picks the code: a failure at index 3, SPCFSUPP.15, returns 2265. Files opened
      // before it stay in the state until the next close.
      return d.fail(err::kChineseFontOpen[i], caption::kOpenChineseFont);
    }
  }
  return 0;
}

int prnTextChinese(Driver& d, int x, int y, int fontType, const char16_t* name, int module) {
  if (int rc = Checks(d, caption::kPrnTextChinese)
                   .open()
                   .position(x, y, err::kChineseTextVariable)
                   .atMost("fontType", fontType, 1, err::kChineseTextVariable)
                   .module(module, err::kChineseTextVariable)
                   .text("name", name, err::kChineseTextVariable)
                   .noCommandBytes("name", name, err::kChineseTextVariable)
                   .result())
    return rc;
  // The graphic's name is narrowed to one byte a character and ends before the first one above
  // U+00FF. fontType has no effect beyond its check.
  const std::string narrow = toLatin1(platform::view16(name));
  return graphics::downloadAndPlace(d, graphics::moduleLetter(module), graphics::kPcxFormat, narrow,
                                    graphics::lastPicture(d), x, y, caption::kPrnTextChinese);
}

}  // namespace kova::elements
