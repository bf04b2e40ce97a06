/*
 * Unpacks run-length PCX data into a 1-bit picture as the bytes arrive. start() must come first:
 * it takes the sizes from the header and decides whether the picture is kept. take() then decodes
 * runs and put() stores them at produced_, which advances for a refused picture too, so the end of
 * its data is still found.
 */
#include <algorithm>

#include "preview/images.h"

namespace kova::preview {

namespace {
uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

bool PcxReader::start(const uint8_t* h, uint64_t maxPixels, std::string* error) {
  if (h[0] != 0x0A || h[2] != 1) {
    if (error) *error = "not a run-length PCX image";
    return false;
  }
  const int xmin = le16(h + 4), ymin = le16(h + 6), xmax = le16(h + 8), ymax = le16(h + 10);
  const int bpp = h[3], planes = h[65], bpl = le16(h + 66);
  if (xmax < xmin || ymax < ymin || planes == 0 || bpl == 0) {
    if (error) *error = "PCX header with an empty picture";
    return false;
  }
  width_ = xmax - xmin + 1;
  height_ = ymax - ymin + 1;
  lineBytes_ = static_cast<uint64_t>(bpl) * planes;
  total_ = lineBytes_ * static_cast<uint64_t>(height_);
  produced_ = 0;
  keep_ = true;
  refusal_.clear();
  if (bpp != 1 || planes != 1) {
    keep_ = false;
    refusal_ = "PCX of " + std::to_string(bpp) + " bits and " + std::to_string(planes) +
               " planes is not drawn (1-bit pictures only)";
  } else if (static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_) > maxPixels) {
    keep_ = false;
    refusal_ = "PCX of " + std::to_string(width_) + " x " + std::to_string(height_) +
               " dots is larger than the preview draws";
  } else if (static_cast<uint64_t>(bpl) * 8 < static_cast<uint64_t>(width_)) {
    keep_ = false;
    refusal_ = "PCX whose lines are shorter than its width";
  }
  if (keep_) picture_.reset(width_, height_);
  return true;
}

void PcxReader::put(uint8_t b, uint64_t count) {
  // A run past the last row is cut, so produced_ never exceeds total_.
  count = std::min(count, total_ - produced_);
  if (keep_) {
    const uint8_t ink = static_cast<uint8_t>(~b);  // a 0 bit is a printed dot
    const uint64_t stride = static_cast<uint64_t>(picture_.stride);
    uint64_t at = produced_;
    const uint64_t end = produced_ + count;
    while (at < end) {
      const uint64_t row = at / lineBytes_;
      const uint64_t col = at % lineBytes_;
      // Runs may cross rows. With 4 bytes a line, 5 bytes from position 2 become 2 in row 0 and 3
      // in row 1.
      const uint64_t run = std::min(end - at, lineBytes_ - col);
      // Line bytes beyond the picture's stride are padding and are dropped.
      if (col < stride) {
        uint8_t* d = picture_.rowBits(static_cast<int>(row));
        const uint64_t to = std::min(col + run, stride);
        std::fill(d + col, d + to, ink);
        // Inverted padding bits would show as ink right of the picture. For width 12 the mask is
        // 0xF0, keeping the four leftmost bits.
        if (to == stride && (width_ & 7))
          d[stride - 1] &= static_cast<uint8_t>(0xFF << (8 - (width_ & 7)));
      }
      at += run;
    }
  }
  produced_ += count;
}

size_t PcxReader::take(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n && produced_ < total_) {
    const uint8_t b = p[i];
    if ((b & 0xC0) == 0xC0) {
      // The count byte stays unused, so the caller must offer it again together with the byte that
      // follows. A complete pair such as 0xC5 0xFF gives five bytes of 0xFF.
      if (i + 1 >= n) break;
      put(p[i + 1], b & 0x3F);
      i += 2;
    } else {
      put(b, 1);
      i += 1;
    }
  }
  return i;
}

}  // namespace kova::preview
