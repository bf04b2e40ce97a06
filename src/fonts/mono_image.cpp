/*
 * Turns a drawn picture into the bottom-up image, and that image into BMP bytes by putting a
 * header before rows already in file order.
 */
#include "fonts/mono_image.h"

#include "graphics/pcx.h"

namespace kova::fonts {

std::string MonoImage::fileBytes() const {
  std::string out = graphics::monoBmpHeader(width, height, stride);
  out.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  return out;
}

MonoImage MonoImage::fromInk(const Picture& picture) {
  MonoImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.stride = static_cast<int>(dibStride(picture.width));
  image.rows = dibRows(picture);
  return image;
}

}  // namespace kova::fonts
