/*
 * Draws one line of text into a 1-bit image in two passes. The first walks the characters, copies
 * each glyph's bits into a pool and measures how far advances and ink reach; the second allocates
 * a picture of that width and the font's height and blits the glyphs at their places. Underline,
 * strike-out and inversion follow on the upright picture, and rotation comes last, so the styles
 * turn with the text.
 */
#include "fonts/text_render.h"

#include <algorithm>
#include <vector>

#include "codes/codes.h"
#include "core/checks.h"
#include "fonts/face.h"
#include "fonts/fonts_state.h"
#include "graphics/graphics_state.h"
#include "graphics/pcx.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"

namespace kova::fonts {

namespace {

// The largest picture drawn: 128 Mi pixels (16 MiB of bits).
constexpr long long kMaxPixels = 1LL << 27;
constexpr int kMaxSpacing = 9999;

bool argsValid(const RendererArgs& a) {
  return a.face != nullptr && inRange(a.rotation, 1, 4) &&
         (a.weight == 0 || inRange(a.weight, 100, 900)) && inRange(a.italic, 0, 1) &&
         inRange(a.underline, 0, 1) && inRange(a.strikeout, 0, 1) &&
         inRange(a.black_on_white, 0, 1) && inRange(a.spacing, 0, kMaxSpacing) &&
         a.reserved1 == 0 && a.reserved2 == 0 && inRange(a.width, 0, kMaxFontHeight) &&
         inRange(a.height, -kMaxFontHeight, kMaxFontHeight);
}

// The text's characters; a surrogate without its partner counts as U+FFFD.
std::vector<char32_t> codePoints(std::u16string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The length test comes first, so a high surrogate at the end never reads past the text. The
    // pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

// A glyph kept while the line is measured: its picture and where it goes.
struct Placed {
  // An offset rather than a pointer, because the pool may move its storage as it grows.
  size_t offset;  // of its bits in the pool
  int pitch, width, rows, x, top;
};

}  // namespace

int On_FontToGraphicFile(Driver& d, std::u16string_view text, const RendererArgs& args,
                         MonoImage& out) {
  auto refuse = [&d](std::string why) {
    d.explain(std::move(why));
    return d.fail(err::kTrueTypeVariable, caption::kTextTrueType);
  };
  if (!argsValid(args))
    return refuse(
        "height, width, rotation 1 to 4, weight 0 or 100 to 900, the style switches 0 or 1, the "
        "spacing and the reserved arguments must be in range");
  Font font;
  FontRequest request{platform::view16(args.face), args.weight, args.italic == 1, args.height,
                      args.width};
  if (!font.open(fonts::state(d), d.libraries, request)) {
    // A missing library and a face not found both make open return false; only this tells them
    // apart.
    if (font.missingLibrary())
      return d.failNoLibrary(font.missingLibrary(), caption::kTextTrueType);
    return refuse("the face \"" + platform::utf16ToUtf8(platform::view16(args.face)) +
                  "\" cannot be found or read");
  }

  // Lay the glyphs out along the pen; the picture spans the advances and any overhanging ink.
  std::vector<uint8_t> pool;
  std::vector<Placed> placed;
  long long pen = 0, minX = 0, maxX = 0;
  Glyph g;
  for (char32_t c : codePoints(text)) {
    if (!font.glyph(c, g)) return refuse("a glyph of the text cannot be drawn");
    if (g.width > 0 && g.rows > 0) {
      const size_t bytes = static_cast<size_t>(g.pitch) * static_cast<size_t>(g.rows);
      placed.push_back(
          {pool.size(), g.pitch, g.width, g.rows, static_cast<int>(pen + g.left), g.top});
      // Copied at once, since the next call of glyph may invalidate g.bits.
      pool.insert(pool.end(), g.bits, g.bits + bytes);
      minX = std::min(minX, pen + g.left);
      maxX = std::max(maxX, pen + g.left + g.width);
    }
    // With spacing 2, a first glyph of left -3, width 10 and advance 8 gives minX = -3 and pen =
    // maxX = 10, so 13 dots. Spacing after the last character counts too. Testing the span every
    // round also keeps the next position within an int.
    pen += g.advance + args.spacing;
    maxX = std::max(maxX, pen);
    if (maxX - minX > kMaxPixels) return refuse("the text is too large to draw");
  }
  const TextMetrics& m = font.metrics();
  // An empty text still gives a picture one dot wide.
  const long long width = std::max(1LL, maxX - minX);
  if (width * m.height > kMaxPixels || m.height <= 0)
    return refuse("the text is too large to draw");

  Picture picture;
  picture.reset(static_cast<int>(width), m.height);
  for (const Placed& p : placed)
    picture.blit(pool.data() + p.offset, p.pitch, p.width, p.rows, static_cast<int>(p.x - minX),
                 m.ascent - p.top);
  // Both lines run the full width, across spacing and overhanging ink.
  if (args.underline) {
    const int top = m.ascent + font.underlineTop();
    picture.fill(0, top, picture.width, top + font.underlineThickness());
  }
  if (args.strikeout) {
    const int top = m.ascent - font.strikeoutTop();
    picture.fill(0, top, picture.width, top + font.strikeoutThickness());
  }
  if (args.black_on_white == 0) {
    for (uint8_t& b : picture.bits) b = static_cast<uint8_t>(~b);
    // Inverting also set the padding past the width; it is cleared so that it does not count as
    // ink. For a width of 13, five bits of the last byte are kept: the mask is 0xF8.
    if (picture.width & 7) {
      const uint8_t keep = static_cast<uint8_t>(0xFF << (8 - (picture.width & 7)));
      for (int y = 0; y < picture.height; ++y) picture.rowBits(y)[picture.stride - 1] &= keep;
    }
  }
  out = MonoImage::of(args.rotation == 1 ? picture : rotated(picture, args.rotation));
  // The file is kept only while picture saving is on: nothing reads it back, and replacing it
  // cost most of a call.
  if (graphics::state(d).bmp_save == 1)
    platform::writeUserFileAtomically(kRenderedTextFile, graphics::monoBmpFile(out));
  return 0;
}

}  // namespace kova::fonts
