// State of the rendered text kept by the driver: the FreeType library and the faces opened so
// far, with the answers of earlier face look-ups.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/driver.h"
#include "platform/face_finder.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kova::platform {
struct FreeType;
}

namespace kova::fonts {

using platform::FaceLocation;

// An open face, with the bytes of its font file when it was opened from memory.
struct OpenFace {
  FT_FaceRec_* face = nullptr;
  std::shared_ptr<const std::string> bytes;
};

// A glyph drawn once, kept for the next time the same face, size and style draw it.
struct GlyphKey {
  const void* face;
  long x_size;
  long y_size;
  unsigned index;
  unsigned style;  // bit 0 emboldened, bit 1 obliqued
  bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    size_t h = std::hash<const void*>()(k.face);
    for (unsigned long v :
         {static_cast<unsigned long>(k.x_size), static_cast<unsigned long>(k.y_size),
          static_cast<unsigned long>(k.index), static_cast<unsigned long>(k.style)})
      h = h * 1000003u ^ v;
    return h;
  }
};
struct CachedGlyph {
  std::vector<uint8_t> bits;  // top row first, 1 = ink, `pitch` bytes a row
  int pitch = 0, width = 0, rows = 0, left = 0, top = 0, advance = 0;
};

struct FontsState : ComponentState {
  static constexpr ComponentSlot kSlot = ComponentSlot::Fonts;

  // The glyph cache is emptied when its pictures pass this many bytes.
  static constexpr size_t kGlyphCacheBytes = 16u << 20;

  // FreeType's functions, from the first face look-up; every face and the library are made
  // with them.
  const platform::FreeType* freetype = nullptr;
  FT_LibraryRec_* library = nullptr;
  // Finds faces by family; made at the first look-up.
  std::unique_ptr<platform::FaceFinder> finder;
  // Open faces by file and index.
  std::map<std::pair<std::string, int>, OpenFace> faces;
  // Earlier look-ups by family, weight and slant.
  std::map<std::string, FaceLocation> lookups;
  std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs;
  size_t glyph_bytes = 0;

  FontsState() = default;
  FontsState(const FontsState&) = delete;
  FontsState& operator=(const FontsState&) = delete;
  ~FontsState() override { release(); }

  // A close releases the open faces (and their font files) and the drawn glyphs; the face
  // finder, whose configuration takes milliseconds to load, and the look-ups stay.
  void onClose() override { releaseFaces(); }
  void releaseFaces();
  void release();
};

inline FontsState& state(Driver& d) {
  return d.state<FontsState>();
}

}  // namespace kova::fonts
