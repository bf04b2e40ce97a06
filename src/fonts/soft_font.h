// Soft fonts: a face rendered into a bitmap font, downloaded into the printer ahead of the
// label (font number, 122-byte header, one record a character), and text records that print
// with it.
#pragma once

#include <cstdint>
#include <string>

#include "core/driver.h"
#include "kova/kova.h"
#include "picture/picture.h"

namespace kova::fonts {

static_assert(sizeof(KOVA_LOGFONTW) == 92, "the font description is the 92-byte LOGFONTW");

// The download is refused while send_buf holds this many bytes or more.
inline constexpr uint32_t kSoftFontSendLimit = 153600;

// The text metrics a soft-font header carries.
struct SoftFontMetrics {
  int height;
  int descent;
  int ave_char_width;
  uint8_t pitch_and_family;
};

// One character cut to its ink box: the 16-byte descriptor's values and the rows of ink.
struct GlyphCell {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delta_x = 0;  // quarter dots
  std::string data;
};

// The 92 bytes of the description, little-endian, in the field order of LOGFONTW.
std::string logFontBytes(const KOVA_LOGFONTW& font);
// The stroke-weight byte of a weight: that of the nearest of 100, 200, ..., 900 (ties to the
// lighter; 0 means 400).
uint8_t strokeWeight(int weight);
// ESC * c <number> D, ESC ) s 122 W and the 122 header bytes.
std::string softFontHeader(int fontNumber, int resolution, const SoftFontMetrics& metrics,
                           const KOVA_LOGFONTW& scaledFont);
// A drawn character (1 = ink) cut to its ink box; `baseline` is the height minus the descent,
// `advance` the character's extent in dots.
GlyphCell cutGlyph(const Picture& canvas, int baseline, int advance);
// ESC * c <code> E, ESC ( s <16 + data> W, the 16-byte descriptor and the data.
std::string softFontChar(int code, const GlyphCell& cell);
// Height x resolution / 100, rounded to the nearest (halves away from zero).
int scaleHeight(int height, int resolution);

// Renders the font, downloads it as soft font fontNumber and prints the text with it.
int makeSoftFont(Driver& d, int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                 int resolution, const KOVA_LOGFONTW& font, const char16_t* text, int module);
// Prints the text in a soft font downloaded earlier.
int prnTextSoftFont(Driver& d, int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                    const char16_t* text);

}  // namespace kova::fonts
