/*
 * Finds and opens a font face through FreeType, derives its metrics from the requested height and
 * width, and renders its characters as one-bit glyphs. Font::open must succeed before Font::glyph
 * is called, as it sets the face, sizes and style flags that glyph uses. Faces, name lookups and
 * rendered glyphs are cached in the FontsState, which Font only points to, so the state must
 * outlive it. Faces are shared through that cache and are not closed by Font.
 */
#include "fonts/face.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/caller_file.h"
#include "platform/face_finder.h"
#include "platform/freetype_library.h"
#include "platform/unicode.h"

namespace kova::fonts {

namespace {

using platform::FreeType;

constexpr int kDefaultCharHeight = 16;

// The bytes of an open face's font file stay mapped until FreeType closes the face's stream.
void closeMappedStream(FT_Stream stream) {
  // The mapping hangs on the stream's descriptor, so it has to be deleted before the stream record
  // that leads to it.
  delete static_cast<platform::MappedCallerFile*>(stream->descriptor.pointer);
  delete stream;
}

// Opens a face of a font file read the library's way: never blocking, a regular file only,
// within the size limit.
FT_Face openFaceFile(const FreeType& ft, FT_Library library, const std::string& file, int index) {
  auto mapped = std::make_unique<platform::MappedCallerFile>();
  if (mapped->open(file) != platform::FileRefusal::None || mapped->size() == 0) return nullptr;
  // The zeroed record has no read function, which makes FreeType read directly from base as
  // memory.
  auto* stream = new FT_StreamRec{};
  stream->base = const_cast<unsigned char*>(mapped->data());
  stream->size = mapped->size();
  // Ownership passes to the stream before the open call, because closeMappedStream frees the
  // mapping on success and failure alike. Keeping it in the unique_ptr would free it twice.
  stream->descriptor.pointer = mapped.release();
  stream->close = &closeMappedStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  // FreeType closes the stream when the face goes, or at once when no face can be opened.
  FT_Face face = nullptr;
  return ft.FT_Open_Face(library, &args, index, &face) == 0 ? face : nullptr;
}

// Opens a face with the state's FreeType (loaded by findFace).
FT_Face openFace(FontsState& state, const FaceLocation& where) {
  if (where.file.empty()) return nullptr;
  auto key = std::make_pair(where.file, where.index);
  if (auto it = state.faces.find(key); it != state.faces.end()) return it->second.face;
  const FreeType& ft = *state.freetype;
  if (!state.library && ft.FT_Init_FreeType(&state.library) != 0) {
    // Cleared so that the next request tries to initialise FreeType again.
    state.library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (where.bytes) {
    if (ft.FT_New_Memory_Face(state.library, reinterpret_cast<const FT_Byte*>(where.bytes->data()),
                              static_cast<FT_Long>(where.bytes->size()), where.index, &face) != 0)
      return nullptr;
  } else {
    face = openFaceFile(ft, state.library, where.file, where.index);
    if (!face) return nullptr;
  }
  // Text is scaled to any size from outlines, so a bitmap-only face is refused, and closed here
  // since it never reaches the cache.
  if (!FT_IS_SCALABLE(face)) {
    ft.FT_Done_Face(face);
    return nullptr;
  }
  ft.FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The bytes are kept beside the face because FT_New_Memory_Face does not copy them and the face
  // goes on reading from them.
  state.faces.emplace(key, OpenFace{face, where.bytes});
  return face;
}

// The face of a request; null, with the name of a library that cannot be loaded in `missing`
// when that is why.
FT_Face findFace(FontsState& state, const platform::Libraries& libraries,
                 const FontRequest& request, int weight, const char*& missing) {
  if (!state.freetype) state.freetype = libraries.get<FreeType>();
  if (!state.freetype) {
    missing = FreeType::kName;
    return nullptr;
  }
  std::string family = platform::utf16ToUtf8(request.family);
  if (!state.finder) state.finder = std::make_unique<platform::FaceFinder>(libraries);
  // A font given as a file path skips the name lookup, so weight and italic play no part in
  // choosing the face.
  if (platform::isFontFilePath(family)) return openFace(state, state.finder->file(family));
  // The key joins family, weight and style with newlines, so the same family at weights 400 and
  // 700 gets separate entries.
  std::string key = family + '\n' + std::to_string(weight) + (request.italic ? "\ni" : "\nr");
  auto it = state.lookups.find(key);
  if (it == state.lookups.end()) {
    FaceLocation where = state.finder->find(family, weight, request.italic);
    // A missing library is reported but not cached, so a later request searches again. A search
    // that merely finds no file is cached, and openFace returns null for its empty name.
    if (where.missing_library) {
      missing = where.missing_library;
      return nullptr;
    }
    it = state.lookups.emplace(key, std::move(where)).first;
  }
  return openFace(state, it->second);
}

int scaled(long units, int ppem, int upem) {
  return static_cast<int>(std::lround(static_cast<double>(units) * ppem / upem));
}

// The family nibble of the pitch-and-family byte, from the face's PANOSE classification.
uint8_t familyBits(const TT_OS2* os2, bool fixed) {
  // Fixed pitch decides before PANOSE is looked at, and also covers a face without an OS/2 table.
  if (fixed) return 0x30;
  if (!os2) return 0;
  switch (os2->panose[0]) {
    case 3:
      return 0x40;
    case 4:
    case 5:
      return 0x50;
    case 2:
      break;
    default:
      return 0;
  }
  const int serif = os2->panose[1];
  if (serif >= 11 && serif <= 13) return 0x20;
  if (serif >= 2 && serif <= 10) return 0x10;
  return 0;
}

}  // namespace

bool Font::open(FontsState& state, const platform::Libraries& libraries,
                const FontRequest& request) {
  // Weight 0 means no preference and becomes 400; other values are forced into 1 to 1000, so -5
  // becomes 1.
  const int weight = request.weight == 0 ? 400 : std::clamp(request.weight, 1, 1000);
  state_ = &state;
  missing_library_ = nullptr;
  face_ = findFace(state, libraries, request, weight, missing_library_);
  if (!face_) return false;
  const FreeType& ft = *state.freetype;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(ft.FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  const int upem = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
  long winAscent = os2 ? os2->usWinAscent : 0;
  long winDescent = os2 ? os2->usWinDescent : 0;
  // Without usable OS/2 values the face's own ascender and descender serve. FreeType gives the
  // descender as negative below the baseline, hence the sign change.
  if (winAscent + winDescent <= 0) {
    winAscent = face_->ascender;
    winDescent = -face_->descender;
  }
  if (winAscent + winDescent <= 0) return false;

  int ppem = 0;
  // A positive height is the whole cell, ascent plus descent: with 2048 units per em, 1854 + 434
  // units and height 32, ppem is 28.6, rounded to 29. A negative height is the em size itself. One
  // beyond the limit becomes kMaxFontHeight + 1, which the next check refuses, so the most
  // negative int is not negated.
  if (request.height > 0)
    ppem = static_cast<int>(
        std::lround(static_cast<double>(request.height) * upem / (winAscent + winDescent)));
  else if (request.height < 0)
    ppem = request.height < -kMaxFontHeight ? kMaxFontHeight + 1 : -request.height;
  else
    ppem = kDefaultCharHeight;
  if (request.height > kMaxFontHeight || ppem > kMaxFontHeight) return false;
  ppem = std::max(ppem, 1);

  metrics_.ascent = scaled(winAscent, ppem, upem);
  metrics_.descent = scaled(winDescent, ppem, upem);
  metrics_.height = metrics_.ascent + metrics_.descent;
  // With ppem 29 in the example above, ascent 26 and descent 6 give height 32 and leading 3.
  metrics_.internal_leading = metrics_.height - ppem;
  const bool fixed = FT_IS_FIXED_WIDTH(face_) || (os2 && os2->panose[3] == 9);
  // Bit 0x01 is set for proportional faces, not fixed ones. A proportional sfnt face with family
  // 0x10 gives 0x17, a fixed one 0x36.
  metrics_.pitch_and_family = static_cast<uint8_t>(
      (fixed ? 0 : 0x01) | 0x02 | (FT_IS_SFNT(face_) ? 0x04 : 0) | familyBits(os2, fixed));
  int natural = os2 && os2->xAvgCharWidth > 0 ? scaled(os2->xAvgCharWidth, ppem, upem) : 0;
  // At least 1, because the stretch below divides by it.
  if (natural <= 0) natural = std::max(1, ppem / 2);

  // Width: the average character width asked for stretches the em horizontally.
  FT_F26Dot6 xSize = ppem * 64;
  const long long width =
      request.width < 0 ? -static_cast<long long>(request.width) : request.width;
  if (width > kMaxFontHeight) return false;
  if (width > 0) {
    // Scales the em by wanted over natural width, in 1/64 pixels: ppem 29, natural 15 and width 10
    // give 1237 instead of 1856.
    xSize = static_cast<FT_F26Dot6>(std::lround(64.0 * ppem * width / natural));
    metrics_.ave_char_width = static_cast<int>(width);
  } else {
    metrics_.ave_char_width = natural;
  }
  // FT_Set_Char_Size takes a width of 0 as "same as the height", so a very narrow request must
  // stay at 1 or more.
  x_size_ = std::max<FT_F26Dot6>(xSize, 1);
  y_size_ = ppem * 64;
  // At 72 dpi one point is one pixel, so the sizes count as pixels. They stay set on the face, and
  // glyph() loads at them.
  if (ft.FT_Set_Char_Size(face_, x_size_, y_size_, 72, 72) != 0) return false;

  const int faceWeight = os2 && os2->usWeightClass                   ? os2->usWeightClass
                         : (face_->style_flags & FT_STYLE_FLAG_BOLD) ? 700
                                                                     : 400;
  // Bold is imitated only when the face lacks it: asking 700 of a 400 face emboldens, asking it of
  // a 600 face does not.
  embolden_ = weight >= 600 && faceWeight < 600;
  oblique_ = request.italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);

  // Underline and strike-out from the face's own metrics, at least one dot thick.
  const double scale = static_cast<double>(ppem) / upem;
  underline_thickness_ =
      std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
  // The sign is turned so that the underline offset counts downwards from the baseline, while
  // strikeout_top_ below counts upwards.
  const int underlineCentre = static_cast<int>(std::lround(-face_->underline_position * scale));
  underline_top_ = underlineCentre - underline_thickness_ / 2;
  if (os2 && os2->yStrikeoutSize > 0) {
    strikeout_thickness_ = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    strikeout_top_ = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    strikeout_thickness_ = underline_thickness_;
    strikeout_top_ = static_cast<int>(std::lround(ppem * 0.3)) + strikeout_thickness_ / 2;
  }
  return true;
}

bool Font::glyph(char32_t ch, Glyph& out) {
  const FreeType& ft = *state_->freetype;
  // A character the face lacks gives index 0, so all such characters share the face's
  // missing-glyph picture and one cache entry per size and style.
  const FT_UInt index = ft.FT_Get_Char_Index(face_, ch);
  const GlyphKey key{face_, x_size_, y_size_, index, (embolden_ ? 1u : 0u) | (oblique_ ? 2u : 0u)};
  auto it = state_->glyphs.find(key);
  if (it == state_->glyphs.end()) {
    if (ft.FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // Slant and embolden change the loaded outline, so both must run before rendering;
    // FT_LOAD_NO_BITMAP above makes sure there is an outline.
    if (oblique_) ft.FT_GlyphSlot_Oblique(slot);
    if (embolden_) ft.FT_GlyphSlot_Embolden(slot);
    if (ft.FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    CachedGlyph g;
    // A space has no bitmap but is still cached with its advance.
    if (bm.buffer && bm.pitch > 0 && bm.width > 0 && bm.rows > 0) {
      g.pitch = bm.pitch;
      g.width = static_cast<int>(bm.width);
      g.rows = static_cast<int>(bm.rows);
      // Copied because the next FT_Load_Glyph on this face reuses the slot.
      g.bits.assign(bm.buffer, bm.buffer + static_cast<size_t>(bm.pitch) * bm.rows);
    }
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Rounds 1/64 pixels to the nearest dot: 672 (10.5) gives 11.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (state_->glyph_bytes + g.bits.size() > FontsState::kGlyphCacheBytes) {
      // The whole cache is dropped at once, before the new glyph goes in. This ends the life of
      // bits handed out earlier, so a caller must finish with them before its next glyph() call.
      state_->glyphs.clear();
      state_->glyph_bytes = 0;
    }
    state_->glyph_bytes += g.bits.size();
    it = state_->glyphs.emplace(key, std::move(g)).first;
  }
  const CachedGlyph& g = it->second;
  out.bits = g.bits.empty() ? nullptr : g.bits.data();
  out.pitch = g.pitch;
  out.width = g.width;
  out.rows = g.rows;
  out.left = g.left;
  out.top = g.top;
  out.advance = g.advance;
  out.a = out.width > 0 ? out.left : 0;
  out.b = out.width;
  // a, b and c add up to the advance: left 1, width 8 and advance 10 leave c = 1. c is negative
  // when the glyph reaches past its advance.
  out.c = out.advance - out.a - out.b;
  return true;
}

}  // namespace kova::fonts
