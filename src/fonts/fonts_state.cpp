/*
 * Tears the font state down in dependency order: cached glyphs, open faces, then the FreeType
 * library that made them, and the finder last.
 */
#include "fonts/fonts_state.h"

#include "platform/freetype_library.h"

namespace kova::fonts {

void FontsState::releaseFaces() {
  glyphs.clear();
  glyph_bytes = 0;
  for (auto& [key, open] : faces) freetype->FT_Done_Face(open.face);
  faces.clear();
}

void FontsState::release() {
  releaseFaces();
  lookups.clear();
  if (library) freetype->FT_Done_FreeType(library);
  library = nullptr;
  finder.reset();
}

}  // namespace kova::fonts
