#include "fonts/mono_image.h"

#include "graphics/pcx.h"

namespace kova::fonts {

std::string MonoImage::fileBytes() const {
  std::string out = graphics::monoBmpHeader(width, height, stride);
  out.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  return out;
}

MonoImage MonoImage::fromInk(const InkBitmap& picture) {
  MonoImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.stride = (picture.stride + 3) / 4 * 4;
  image.rows.assign(static_cast<size_t>(image.stride) * static_cast<size_t>(image.height), 0xFF);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* src = picture.rowBits(y);
    uint8_t* dst = image.rows.data() + static_cast<size_t>(image.height - 1 - y) * image.stride;
    for (int i = 0; i < picture.stride; ++i) dst[i] = static_cast<uint8_t>(~src[i]);
    // The bits past the width stay background.
    if (picture.width & 7)
      dst[picture.stride - 1] |= static_cast<uint8_t>(0xFF >> (picture.width & 7));
  }
  return image;
}

InkBitmap rotated(const InkBitmap& picture, int rotation) {
  const int w = picture.width;
  const int h = picture.height;
  if (rotation != 2 && rotation != 3 && rotation != 4) return picture;
  InkBitmap out;
  if (rotation == 3)
    out.reset(w, h);
  else
    out.reset(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!picture.ink(x, y)) continue;
      if (rotation == 2)
        out.set(y, w - 1 - x);
      else if (rotation == 3)
        out.set(w - 1 - x, h - 1 - y);
      else
        out.set(h - 1 - y, x);
    }
  }
  return out;
}

}  // namespace kova::fonts
