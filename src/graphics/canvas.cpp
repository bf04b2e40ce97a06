/*
 * Pixels are held as one 32-bit colour each, rows from the top down, and the result leaves as a
 * 1-bit image whose rows run from the bottom up. Pictures of every supported depth pass through
 * one row converter, which both the plain copy and the stretch use. Shapes are drawn in black only
 * and clipped to the canvas, so coordinates may lie outside it. The pixel block starts
 * uninitialised, so a canvas has to be filled, or wholly covered by a picture, before it is read
 * back.
 */
#include "graphics/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "graphics/mono_rows.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kova::graphics {

namespace {

Colour paletteColour(const Dib& dib, uint32_t index) {
  // An index past the colour table draws black.
  if (index >= dib.colourCount) return kBlack;
  // A table entry is four bytes: blue, green, red and one that is ignored.
  const uint8_t* e = dib.colours + 4 * index;
  return static_cast<Colour>(e[2]) << 16 | static_cast<Colour>(e[1]) << 8 | e[0];
}

// One channel of a bit-field value, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;

  // A mask of 0xF800 gives shift 11 and max 31. A zero mask leaves max at 0, which of() tests
  // before it divides.
  explicit Channel(uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  uint32_t of(uint32_t v) const {
    if (max == 0) return 0;
    // 64 bits, because a channel wider than 24 bits times 255 would overflow 32. Adding max / 2
    // rounds to the nearest: 16 out of 31 becomes (4080 + 15) / 31 = 132.
    const uint64_t c = (v & mask) >> shift;
    return static_cast<uint32_t>((c * 255 + max / 2) / max);
  }
};

void convertMasked(const Dib& dib, const uint8_t* src, Colour* out, int count) {
  const Channel r(dib.masks[0]), g(dib.masks[1]), b(dib.masks[2]);
  const bool wide = dib.bitCount == 32;
  for (int x = 0; x < count; ++x) {
    const uint32_t v = wide ? le32(src + 4 * x) : le16(src + 2 * x);
    out[x] = r.of(v) << 16 | g.of(v) << 8 | b.of(v);
  }
}

}  // namespace

void convertRow(const Dib& dib, int y, Colour* out, int count) {
  const uint8_t* src = dib.row(y);
  // A picture narrower than `count` leaves the rest of `out` as it was, so the caller has to have
  // set those pixels.
  count = std::min(count, dib.width);
  switch (dib.bitCount) {
    case 1:
      for (int x = 0; x < count; ++x)
        out[x] = paletteColour(dib, (src[x >> 3] >> (7 - (x & 7))) & 1);
      break;
    case 4:
      for (int x = 0; x < count; ++x)
        out[x] = paletteColour(dib, (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4);
      break;
    case 8:
      for (int x = 0; x < count; ++x) out[x] = paletteColour(dib, src[x]);
      break;
    case 24: {
      // Blue, green, red read as a little-endian word are 0x??RRGGBB; the last pixel of a row
      // is read byte by byte, as its word could reach past the rows.
      int x = 0;
      for (; x + 1 < count; ++x) {
        uint32_t v;
        std::memcpy(&v, src + 3 * x, 4);
        out[x] = v & 0xFFFFFF;
      }
      for (; x < count; ++x) {
        const uint8_t* p = src + 3 * x;
        out[x] = static_cast<Colour>(p[2]) << 16 | static_cast<Colour>(p[1]) << 8 | p[0];
      }
      break;
    }
    case 32:
      // The usual 8-bit masks already match the layout of Colour, so only the top byte has to be
      // cleared; other masks take the slower scaling path.
      if (dib.masks[0] == 0xFF0000 && dib.masks[1] == 0xFF00 && dib.masks[2] == 0xFF) {
        for (int x = 0; x < count; ++x) out[x] = le32(src + 4 * x) & 0xFFFFFF;
        break;
      }
      convertMasked(dib, src, out, count);
      break;
    default:
      convertMasked(dib, src, out, count);
      break;
  }
}

// The product is taken in size_t, since w * h could pass the range of int.
Canvas::Canvas(const Context&, int w, int h)
    : w_(w), h_(h), px_(new Colour[static_cast<size_t>(w) * static_cast<size_t>(h)]) {}

void Canvas::fill(Colour c) {
  std::fill_n(px_.get(), static_cast<size_t>(w_) * h_, c);
}

// Both ends are inclusive. A span that is empty after clipping draws nothing, which ellipse()
// relies on when an outline has no pixels on one side.
void Canvas::span(int y, int x0, int x1) {
  if (y < 0 || y >= h_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, w_ - 1);
  if (x0 <= x1) std::fill(row(y) + x0, row(y) + x1 + 1, kBlack);
}

void Canvas::ellipse(int left, int top, int right, int bottom, int pen, bool filled) {
  if (right <= left || bottom <= top) return;
  // Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); its centre decides.
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  // Half-axes of the hole inside the outline. When the pen is as thick as a half-axis they drop to
  // 0 or below, inside() returns false and the rows are drawn solid.
  const double ia = a - pen, ib = b - pen;
  // The pixels of row y whose centres lie inside the ellipse of half-axes (ha, hb): [x0, x1].
  auto inside = [&](double py, double ha, double hb, int& x0, int& x1) {
    if (ha <= 0 || hb <= 0) return false;
    const double t = (py - cy) / hb;
    if (t * t > 1) return false;
    const double half = ha * std::sqrt(1 - t * t);
    // The 0.5 accounts for pixel centres. For a box from 0 to 10, row 0 has t = -0.9 and half =
    // 2.18, so x0 = ceil(2.32) = 3 and x1 = floor(6.68) = 6.
    x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    x1 = static_cast<int>(std::floor(cx + half - 0.5));
    return x0 <= x1;
  };
  for (int y = top; y < bottom; ++y) {
    const double py = y + 0.5;
    int o0, o1;
    if (!inside(py, a, b, o0, o1)) continue;
    int i0, i1;
    // Rows above and below the hole have no inner span, so they are filled from edge to edge; the
    // others get a left and a right piece.
    if (filled || !inside(py, ia, ib, i0, i1)) {
      span(y, o0, o1);
    } else {
      span(y, o0, i0 - 1);
      span(y, i1 + 1, o1);
    }
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, int pen) {
  if (pen <= 1) {
    // Bresenham, the last point left out.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
      // Points are clipped one by one while the walk goes on, so a line that starts outside the
      // canvas still enters it at the right place.
      if (x >= 0 && x < w_ && y >= 0 && y < h_) row(y)[x] = kBlack;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  // A wide stroke: every pixel whose centre (integer coordinates) lies within pen / 2 of the
  // segment, which gives round ends.
  const double r = pen / 2.0;
  const double vx = x1 - x0, vy = y1 - y0;
  const double len2 = vx * vx + vy * vy;
  // Only the segment's bounding box, widened by the radius and cut to the canvas, is tested;
  // out[x] below needs no further check because of this.
  const int ylo = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r)));
  const int yhi = std::min(h_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r)));
  const int xlo = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - r)));
  const int xhi = std::min(w_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + r)));
  for (int y = ylo; y <= yhi; ++y) {
    Colour* out = row(y);
    for (int x = xlo; x <= xhi; ++x) {
      const double px = x - x0, py = y - y0;
      // t is the position along the segment of the point nearest to the pixel, clamped to its
      // ends. With both ends equal, len2 is 0 and the stroke is a dot: a pen of 3 has r * r = 2.25
      // and covers a block of 3 x 3 pixels.
      double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r * r) out[x] = kBlack;
    }
  }
}

void Canvas::setDIBits(const Dib& dib, int fromRow) {
  // For the last band of a tall picture this is fewer rows than the canvas has; the rows below
  // keep their old contents.
  const int rows = std::min(h_, dib.height - fromRow);
  const int count = std::min(w_, dib.width);
  for (int y = 0; y < rows; ++y) convertRow(dib, fromRow + y, row(y), count);
}

void Canvas::stretchDIB(const Dib& dib, int w, int h) {
  // The size is cut before the scale is worked out, so a rectangle larger than the canvas shrinks
  // the picture to fit instead of cropping it.
  w = std::min(w, w_);
  h = std::min(h, h_);
  if (w <= 0 || h <= 0) return;
  const int sw = dib.width, sh = dib.height;
  std::vector<Colour> src(sw), acc(w);
  // The source columns of destination column dx: [first[dx], first[dx + 1]), at least one.
  std::vector<int> colFirst(w + 1);
  // Shrinking 5 columns to 3 gives 0, 1, 3, 5, so the groups are {0}, {1, 2} and {3, 4}. Enlarging
  // 2 to 5 gives 0, 0, 0, 1, 1, 2; equal neighbours make an empty group, which the max() below
  // widens to one column.
  for (int dx = 0; dx <= w; ++dx)
    colFirst[dx] = static_cast<int>(static_cast<long long>(dx) * sw / w);
  // The source row now held in `src`. Enlarging uses the same row for several destination rows,
  // and it is then converted only once.
  int converted = -1;
  for (int dy = 0; dy < h; ++dy) {
    const int sy0 = static_cast<int>(static_cast<long long>(dy) * sh / h);
    const int sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<long long>(dy + 1) * sh / h));
    // White has all colour bits set, so it is the neutral start for the AND.
    std::fill(acc.begin(), acc.end(), kWhite);
    for (int sy = sy0; sy < sy1; ++sy) {
      if (sy != converted) {
        convertRow(dib, sy, src.data(), sw);
        converted = sy;
      }
      for (int dx = 0; dx < w; ++dx) {
        const int s0 = colFirst[dx];
        const int s1 = std::max(s0 + 1, colFirst[dx + 1]);
        Colour c = acc[dx];
        // The AND works on bits, not on brightness: black always wins, but pure red and pure green
        // also merge to black.
        for (int sx = s0; sx < s1; ++sx) c &= src[sx];
        acc[dx] = c;
      }
    }
    std::copy(acc.begin(), acc.end(), row(dy));
  }
}

MonoImage Canvas::readBack() const {
  MonoImage img;
  img.width = w_;
  img.height = h_;
  img.stride = dibStride(w_);
  img.rows.assign(static_cast<size_t>(img.stride) * h_, 0);
  readBackInto(img, 0);
  return img;
}

void Canvas::readBackInto(MonoImage& img, int atRow) const {
  const int rows = std::min(h_, img.height - atRow);
  for (int y = 0; y < rows; ++y) {
    const Colour* in = row(y);
    // Row 0 of the canvas goes to the last row in memory. In an image 100 rows high, band row 0 at
    // atRow 16 lands in row 83.
    uint8_t* out = img.rows.data() + static_cast<size_t>(img.height - 1 - (atRow + y)) * img.stride;
    int x = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: the channel sums compared with 382, packed to sixteen bits.
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i limit = _mm_set1_epi32(382);
    auto white4 = [&](const Colour* p) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i sum = _mm_add_epi32(
          _mm_add_epi32(_mm_and_si128(v, byteMask), _mm_and_si128(_mm_srli_epi32(v, 8), byteMask)),
          _mm_and_si128(_mm_srli_epi32(v, 16), byteMask));
      return _mm_cmpgt_epi32(sum, limit);
    };
    for (; x + 16 <= w_; x += 16) {
      // A white pixel compares to all ones, that is -1, which both signed packs keep, so each
      // pixel ends as one byte of 0xFF or 0.
      const __m128i lo = _mm_packs_epi32(white4(in + x), white4(in + x + 4));
      const __m128i hi = _mm_packs_epi32(white4(in + x + 8), white4(in + x + 12));
      const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
      // movemask puts the leftmost pixel in the lowest bit; the image wants it in the highest.
      out[x >> 3] = kReversedBits[bits & 0xFF];
      out[(x >> 3) + 1] = kReversedBits[bits >> 8];
    }
#endif
    // Takes what the 16-pixel loop left, or the whole row without SSE2. x is a multiple of 8 here,
    // so each group fills exactly one byte.
    for (; x + 8 <= w_; x += 8) {
      unsigned byte = 0;
      for (int k = 0; k < 8; ++k) byte = byte << 1 | (isDark(in[x + k]) ? 0u : 1u);
      out[x >> 3] = static_cast<uint8_t>(byte);
    }
    // For a width of 13 the last byte holds 5 pixels in its high bits, and the 3 fill bits stay 0.
    if (x < w_) {
      unsigned byte = 0;
      for (int k = 0; k < 8; ++k) byte = byte << 1 | (x + k < w_ && !isDark(in[x + k]) ? 1u : 0u);
      out[x >> 3] = static_cast<uint8_t>(byte);
    }
  }
}

}  // namespace kova::graphics
