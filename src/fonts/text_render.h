// The TrueType text renderer: one line of text drawn into a 1-bit image with a face found by
// name, in the height, width, rotation and style the TrueType text functions pass on.
#pragma once

#include <string_view>

#include "core/driver.h"
#include "picture/picture.h"

namespace kova::fonts {

// The renderer arguments.
struct RendererArgs {
  int height = 0;                  // a Windows font height in dots (0: 16 dots em)
  int width = 0;                   // average character width, 0 keeps proportions
  const char16_t* face = nullptr;  // family name, or a font file when it holds a "/"
  int rotation = 1;                // 1 to 4, 0 to 270 degrees counter-clockwise
  int weight = 400;                // 100 to 900, 0 means 400
  int italic = 0;                  // 0 or 1
  int underline = 0;               // 0 or 1
  int strikeout = 0;               // 0 or 1
  int black_on_white = 1;          // 1 black text on white, 0 white text on black
  int spacing = 0;                 // extra dots after every character
  int reserved1 = 0;               // must be 0
  int reserved2 = 0;               // must be 0
};

// The name of the renderer's file in the per-user folder.
inline constexpr char kRenderedTextFile[] = "commfont.tmp";

// Draws the text into `out`; while picture saving is on (K_Set_BMPSave), also writes the same
// image atomically to "commfont.tmp" in the per-user folder (a file that cannot be written does
// not fail the call: the image is used from memory). The cell is as high as the font; the line as
// wide as its advances and ink. Returns 0, or 2421 (caption "On_Text_TrueType()") for an argument
// out of range, a face that cannot be found, or a picture too large to draw.
int On_FontToGraphicFile(Driver& d, std::u16string_view text, const RendererArgs& args,
                         MonoImage& out);

}  // namespace kova::fonts
