// FreeType, which draws the glyphs of rendered text and of the preview's text.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/library_functions.h"

// clang-format off
#define KOVA_FREETYPE_FUNCTIONS(X) \
  X(FT_Init_FreeType) \
  X(FT_Done_FreeType) \
  X(FT_Open_Face) \
  X(FT_New_Memory_Face) \
  X(FT_Done_Face) \
  X(FT_Select_Charmap) \
  X(FT_Set_Char_Size) \
  X(FT_Get_Sfnt_Table) \
  X(FT_Get_Char_Index) \
  X(FT_Load_Glyph) \
  X(FT_Render_Glyph) \
  X(FT_GlyphSlot_Embolden) \
  X(FT_GlyphSlot_Oblique)
// clang-format on

namespace kova::platform {

struct FreeType {
  static constexpr char kName[] = "libfreetype.so.6";
  KOVA_LIBRARY_TABLE(KOVA_FREETYPE_FUNCTIONS)
};

}  // namespace kova::platform
