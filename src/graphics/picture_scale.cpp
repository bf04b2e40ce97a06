/*
 * Resizes a picture of keys while its rows arrive, so that the source is never held whole. The
 * constructor works out the weights across once; row() scales each source row into line_, adds it
 * by its share to sum_, and emit() writes an output row once its last source row is in. Rows must
 * come in order from the top, and the target picture must outlive the scaler. Turning is a
 * separate pass over a finished picture.
 */
#include "graphics/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace kova::graphics {

AreaScaler::AreaScaler(uint32_t fromWidth, uint32_t fromHeight, KeyPicture& to)
    : fromHeight_(fromHeight), to_(to), copy_(fromWidth == to.width && fromHeight == to.height) {
  to_.keys.assign(size_t{to_.width} * to_.height, 0);
  if (copy_) return;
  // Across: source pixel s covers [s x toWidth, (s + 1) x toWidth), output pixel d covers
  // [d x fromWidth, (d + 1) x fromWidth); a weight is the overlap over the output's length.
  const uint64_t sw = fromWidth, dw = to_.width;
  taps_.resize(dw);
  for (uint64_t d = 0; d < dw; ++d) {
    // Both widths are multiplied out to one scale, so the bounds are exact integers. From 3 pixels
    // to 2, output 0 covers [0, 3) and takes sources 0 and 1 with weights 2/3 and 1/3.
    const uint64_t lo = d * sw, hi = lo + sw;
    // hi is exclusive: without the - 1, output 1 of that example would reach source pixel 3, past
    // the row's end.
    const uint64_t first = lo / dw, last = (hi - 1) / dw;
    taps_[d] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first + 1),
                static_cast<uint32_t>(weights_.size())};
    for (uint64_t s = first; s <= last; ++s) {
      const uint64_t overlap = std::min(hi, (s + 1) * dw) - std::max(lo, s * dw);
      weights_.push_back(
          static_cast<float>(static_cast<double>(overlap) / static_cast<double>(sw)));
    }
  }
  line_.assign(dw, 0.0f);
  sum_.assign(dw, 0.0f);
}

void AreaScaler::emit() noexcept {
  uint16_t* out = to_.keys.data() + size_t{done_} * to_.width;
  // The cast cuts off the fraction, so adding a half rounds to the nearest key.
  for (uint32_t x = 0; x < to_.width; ++x) out[x] = static_cast<uint16_t>(sum_[x] + 0.5f);
  std::fill(sum_.begin(), sum_.end(), 0.0f);
  ++done_;
}

void AreaScaler::row(const uint16_t* keys) noexcept {
  // Rows beyond the announced height are ignored, which keeps the copy below inside the picture.
  if (from_ >= fromHeight_) return;
  if (copy_) {
    std::memcpy(to_.keys.data() + size_t{from_} * to_.width, keys, size_t{to_.width} * 2);
    ++from_;
    ++done_;
    return;
  }
  for (uint32_t d = 0; d < to_.width; ++d) {
    const Tap& t = taps_[d];
    const uint16_t* in = keys + t.first;
    const float* w = weights_.data() + t.weights;
    float s = 0.0f;
    for (uint32_t k = 0; k < t.count; ++k) s += w[k] * static_cast<float>(in[k]);
    line_[d] = s;
  }
  // Down: source row r covers [r x toHeight, (r + 1) x toHeight), output row o covers
  // [o x fromHeight, (o + 1) x fromHeight).
  const uint64_t sh = fromHeight_, dh = to_.height;
  const uint64_t lo = from_ * dh, hi = lo + dh;
  ++from_;
  // One source row may finish several output rows when enlarging, or only add to one when
  // reducing. From 3 rows to 2, row 1 adds 1/3 to output 0, finishes it, and adds 1/3 to output 1.
  while (done_ < dh) {
    const uint64_t outLo = done_ * sh, outHi = outLo + sh;
    const uint64_t overlap = std::min(hi, outHi) - std::max(lo, outLo);
    const float w = static_cast<float>(static_cast<double>(overlap) / static_cast<double>(sh));
    for (uint32_t x = 0; x < to_.width; ++x) sum_[x] += w * line_[x];
    // This output row needs more source rows, so sum_ is kept for the next call. If the previous
    // one ended exactly at hi, this turn has added a weight of 0.
    if (outHi > hi) break;
    emit();
  }
}

KeyPicture oriented(const KeyPicture& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const uint32_t w = picture.width, h = picture.height;
  KeyPicture out;
  // Orientations 5 to 8 exchange rows and columns, so the sides change places.
  const bool swap = orientation >= 5;
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.keys.resize(picture.keys.size());
  for (uint32_t y = 0; y < out.height; ++y) {
    uint16_t* o = out.keys.data() + size_t{y} * out.width;
    for (uint32_t x = 0; x < out.width; ++x) {
      // The stored pixel shown at (x, y).
      uint32_t sx = x, sy = y;
      // Each case maps back from the shown to the stored pixel, so every output key is written
      // once. With 6 and a stored 3 x 2 picture, (0, 0) shows stored (0, 1), the bottom left: a
      // clockwise quarter turn.
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
      }
      o[x] = picture.keys[size_t{sy} * w + sx];
    }
  }
  return out;
}

}  // namespace kova::graphics
