// Text records: resident fonts drawn with free faces (the printer's own glyphs are not known),
// and soft fonts drawn exactly from their downloaded glyphs.
#include <algorithm>
#include <cmath>

#include "fonts/face.h"
#include "preview/draw.h"
#include "preview/elements.h"

namespace kova::preview {

namespace {

// Cell heights of resident fonts 0 to 8 in dots of a 203 dpi printer, smallest first.
constexpr int kResidentCells[9] = {12, 16, 20, 26, 32, 40, 48, 60, 76};
// Cell heights of the Chinese fonts 11 and 12, likewise.
constexpr int kChineseCells[2] = {16, 24};

constexpr char16_t kMono[] = u"DejaVu Sans Mono";
constexpr char16_t kSans[] = u"DejaVu Sans";
constexpr char16_t kChinese[] = u"WenQuanYi Micro Hei";

int atDpi(int dots203, int dpi) {
  return std::max(1, static_cast<int>(std::lround(dots203 * dpi / 203.0)));
}

// The text of an ANSI-coded line as characters.
std::u32string characters(std::u16string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

// Empty when the face cannot be found or the text is too large, or when a library that draws
// it cannot be loaded (then *missing names it).
kova::Picture drawFace(PrinterState& state, std::u16string_view text, std::u16string_view family,
                       int height, const char** missing = nullptr) {
  fonts::Font font;
  fonts::FontRequest request;
  request.family = family;
  request.height = height;
  kova::Picture out;
  if (!font.open(state.faces, state.libraries, request)) {
    if (missing) *missing = font.missingLibrary();
    return out;
  }
  const std::u32string chars = characters(text);
  // First the extent: advances, and ink that reaches before the pen or past the last advance.
  // Text wider than an element may be is not drawn: the extent stops growing there.
  const int h = std::max(1, font.metrics().height);
  int64_t pen = 0, lo = 0, hi = 0;
  fonts::Glyph g;
  for (char32_t ch : chars) {
    if (!font.glyph(ch, g)) continue;
    lo = std::min<int64_t>(lo, pen + g.left);
    hi = std::max<int64_t>(hi, pen + g.left + g.width);
    pen += g.advance;
    if (!fits(state, std::max<int64_t>(1, hi - lo), h, nullptr)) return out;
  }
  hi = std::max(hi, pen);
  const int64_t w = std::max<int64_t>(1, hi - lo);
  if (!fits(state, w, h, nullptr)) return out;
  out.reset(static_cast<int>(w), h);
  pen = -lo;
  const int baseline = font.metrics().ascent;
  for (char32_t ch : chars) {
    if (!font.glyph(ch, g)) continue;
    out.blit(g.bits, g.pitch, g.width, g.rows, static_cast<int>(pen + g.left), baseline - g.top);
    pen += g.advance;
  }
  return out;
}

bool drawSoft(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
              std::string* error) {
  const auto it = c.state.softFonts.find(r.size);
  if (it == c.state.softFonts.end()) {
    if (error) *error = "soft font " + std::to_string(r.size) + " has not been downloaded";
    return false;
  }
  const SoftFont& f = it->second;
  int64_t pen4 = 0, lo = 0, hi = 0;
  for (unsigned char ch : data) {
    const auto g = f.glyphs.find(ch);
    if (g == f.glyphs.end()) continue;
    const int64_t x = pen4 / 4;
    lo = std::min<int64_t>(lo, x + g->second.left);
    hi = std::max<int64_t>(hi, x + g->second.left + g->second.width);
    pen4 += g->second.advance4;
  }
  hi = std::max<int64_t>(hi, pen4 / 4);
  // Glyphs may reach above the cell or below it; the cell grows to hold them.
  int top = 0, bottom = std::max(f.cellHeight, 1);
  for (unsigned char ch : data) {
    const auto g = f.glyphs.find(ch);
    if (g == f.glyphs.end() || g->second.height == 0) continue;
    top = std::min(top, f.baseline - g->second.top);
    bottom = std::max(bottom, f.baseline - g->second.top + g->second.height);
  }
  const int64_t w = std::max<int64_t>(1, hi - lo), h = bottom - top;
  if (!fits(c.state, w * std::max(r.hmul, 1) * c.dotW, h * std::max(r.vmul, 1) * c.dotH, error))
    return false;
  kova::Picture p(static_cast<int>(w), static_cast<int>(h));
  pen4 = 0;
  bool missing = false;
  for (unsigned char ch : data) {
    const auto g = f.glyphs.find(ch);
    if (g == f.glyphs.end()) {
      missing = true;
      continue;
    }
    const SoftGlyph& s = g->second;
    if (s.width > 0 && s.height > 0)
      p.blit(s.bits.data(), (s.width + 7) / 8, s.width, s.height,
             static_cast<int>(pen4 / 4 - lo + s.left), f.baseline - s.top - top);
    pen4 += s.advance4;
  }
  if (missing)
    out.warnings.push_back("characters without a glyph in soft font " + std::to_string(r.size) +
                           " are left out");
  out.picture = scaled(p, std::max(r.hmul, 1) * c.dotW, std::max(r.vmul, 1) * c.dotH);
  out.element.exact = true;
  out.element.type = "soft font " + std::to_string(r.size);
  return true;
}

}  // namespace

bool fits(const PrinterState& state, int64_t w, int64_t h, std::string* error) {
  if (w > 0 && h > 0 && w <= 1 << 20 && h <= 1 << 20 &&
      static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= state.limits.element_pixels)
    return true;
  if (error)
    *error = "element of " + std::to_string(w) + " x " + std::to_string(h) +
             " dots is larger than the preview draws";
  return false;
}

kova::Picture textLine(PrinterState& state, std::u16string_view text, std::u16string_view family,
                       int height) {
  return drawFace(state, text, family, height);
}

bool drawText(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
              std::string* error) {
  out.element.kind = "text";
  out.element.data = data;
  if (r.letter == '9' && r.size >= 100) return drawSoft(c, r, data, out, error);
  const int dpi = c.state.profile.dpi;
  std::u16string text;
  std::u16string_view family = kMono;
  int height = 0;
  if (r.letter >= '0' && r.letter <= '8') {
    height = atDpi(kResidentCells[r.letter - '0'], dpi);
    text = c.state.textPage.fromAnsi(data);
    out.element.type = std::string("font ") + r.letter;
  } else if (r.letter == '9') {
    // Points of 1/72 inch as the character (em) height.
    const int points = r.size == 0 ? 10 : r.size;
    height = -std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
    family = kSans;
    text = c.state.textPage.fromAnsi(data);
    out.element.type = "font 9, " + std::to_string(points) + " points";
  } else {
    height = atDpi(kChineseCells[r.letter == ':' ? 0 : 1], dpi);
    family = kChinese;
    text = c.state.chinesePage.fromAnsi(data);
    out.element.type = r.letter == ':' ? "font 11" : "font 12";
  }
  const char* missing = nullptr;
  kova::Picture p = drawFace(c.state, text, family, height, &missing);
  if (p.empty()) {
    if (error)
      *error = missing ? platform::cannotLoad(missing)
                       : "no face to draw " + out.element.type + " with (or the text is too large)";
    return false;
  }
  const int sx = std::max(r.hmul, 1) * c.dotW, sy = std::max(r.vmul, 1) * c.dotH;
  if (!fits(c.state, int64_t{p.width} * sx, int64_t{p.height} * sy, error)) return false;
  out.picture = scaled(p, sx, sy);
  out.element.exact = false;
  return true;
}

}  // namespace kova::preview
