// The run-length rows of BMP pictures of 8 and 4 bits a pixel (RLE8 and RLE4), walked for the
// BMP reader of host files and for the preview's reader of pictures in jobs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kova {

// Calls put(x, y, index) for every pixel the data sets inside the picture, y counted in rows
// as stored (the bottom row first). Pixels the data skips are left alone and pixels outside
// the picture dropped; the data ends at its end-of-bitmap mark, or where it runs out.
template <typename Put>
void walkBmpRle(const uint8_t* src, size_t n, bool four, uint32_t width, uint32_t height,
                Put&& put) {
  uint64_t x = 0, y = 0;
  auto pixelOf = [four](const uint8_t* data, uint32_t k) -> uint8_t {
    if (!four) return data[k];
    return (k & 1) ? data[k >> 1] & 0x0F : data[k >> 1] >> 4;
  };
  size_t i = 0;
  while (i + 1 < n && y < height) {
    const uint8_t count = src[i], value = src[i + 1];
    i += 2;
    if (count > 0) {
      for (uint32_t k = 0; k < count && x + k < width; ++k)
        put(static_cast<uint32_t>(x + k), static_cast<uint32_t>(y),
            pixelOf(&value, four ? k & 1 : 0));
      x += count;
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= n) break;
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (value + 1u) / 2 : value;
      if (i + bytes > n) break;
      for (uint32_t k = 0; k < value && x + k < width && y < height; ++k)
        put(static_cast<uint32_t>(x + k), static_cast<uint32_t>(y), pixelOf(src + i, k));
      x += value;
      i += (bytes + 1) & ~size_t{1};
    }
  }
}

}  // namespace kova
