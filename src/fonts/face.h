// Faces found by family name, weight and slant (or by font file), set to a Windows font height,
// with the text metrics and glyphs the Windows text functions would give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fonts/fonts_state.h"
#include "platform/library_functions.h"

namespace kova::fonts {

// The tallest font drawn, in dots (cell or character height).
inline constexpr int kMaxFontHeight = 4000;

// What a caller asks for: a family looked up with fontconfig (empty: the default face), or a
// font file when the text holds a "/"; a weight 100 to 900 (0 means 400); the slant; a Windows
// font height (above 0 the cell height, below 0 the character height, 0 a default of 16 dots
// of character height); an average character width (0 keeps the face's proportions).
struct FontRequest {
  std::u16string_view family;
  int weight = 400;
  bool italic = false;
  int height = 0;
  int width = 0;
};

// The text metrics of a font as Windows reports them.
struct TextMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int ave_char_width = 0;
  // Bit 0 set for a proportional font (the Windows meaning), 0x02 outline, 0x04 TrueType; the
  // family in the high four bits (0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script,
  // 0x50 decorative).
  uint8_t pitch_and_family = 0;
};

// One glyph drawn in 1 bit, hinted, with the synthetic styles of its font.
struct Glyph {
  const uint8_t* bits = nullptr;  // top row first, 1 = ink; valid until the next glyph
  int pitch = 0;
  int width = 0;  // of the picture, in dots
  int rows = 0;
  int left = 0;     // from the pen position to the picture's left edge
  int top = 0;      // from the baseline up to the picture's top row
  int advance = 0;  // pen movement in dots
  // The ABC widths: A from the pen to the ink, B the ink's width, C the rest of the advance.
  int a = 0, b = 0, c = 0;
};

// A face opened and set to the size of a request.
class Font {
 public:
  // Finds the face and sets its size, with FreeType and the face finder's library from
  // `libraries`: false when no face answers the request or the size is out of bounds, or when
  // such a library cannot be loaded (then missingLibrary() names it).
  bool open(FontsState& state, const platform::Libraries& libraries, const FontRequest& request);
  const char* missingLibrary() const { return missing_library_; }

  const TextMetrics& metrics() const { return metrics_; }
  // Underline: the top row below the baseline (dots, downwards positive) and thickness;
  // strike-out: the top row above the baseline (upwards positive) and thickness.
  int underlineTop() const { return underline_top_; }
  int underlineThickness() const { return underline_thickness_; }
  int strikeoutTop() const { return strikeout_top_; }
  int strikeoutThickness() const { return strikeout_thickness_; }
  bool emboldened() const { return embolden_; }
  bool obliqued() const { return oblique_; }
  // Draws the character (U+0000 to U+10FFFF); the face's missing-glyph shape when it has none.
  // Glyphs drawn before are taken from the cache of the fonts state.
  bool glyph(char32_t ch, Glyph& out);

 private:
  FontsState* state_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  const char* missing_library_ = nullptr;
  long x_size_ = 0;
  long y_size_ = 0;
  bool embolden_ = false;
  bool oblique_ = false;
  TextMetrics metrics_;
  int underline_top_ = 0, underline_thickness_ = 1;
  int strikeout_top_ = 0, strikeout_thickness_ = 1;
};

}  // namespace kova::fonts
