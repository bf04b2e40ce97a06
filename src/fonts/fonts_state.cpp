#include "fonts/fonts_state.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kova::fonts {

void FontsState::releaseFaces() {
  glyphs.clear();
  glyph_bytes = 0;
  for (auto& [key, open] : faces) FT_Done_Face(open.face);
  faces.clear();
}

void FontsState::release() {
  releaseFaces();
  lookups.clear();
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  finder.reset();
}

}  // namespace kova::fonts
