#include "fonts/fonts_state.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace kova::fonts {

void FontsState::releaseFaces() {
  glyphs.clear();
  glyph_bytes = 0;
  for (auto& [key, face] : faces) FT_Done_Face(face);
  faces.clear();
}

void FontsState::release() {
  releaseFaces();
  lookups.clear();
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  if (config) FcConfigDestroy(config);
  config = nullptr;
}

}  // namespace kova::fonts
