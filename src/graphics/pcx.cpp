#include "graphics/pcx.h"

#include <cstring>

#include "codes/codes.h"
#include "core/append.h"
#include "core/commands.h"
#include "graphics/graphics_state.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"

namespace kova::graphics {

namespace {

constexpr int kResolution = 3;
constexpr uint32_t kBmpPixelsPerMetre = 120;

// The copy is written to a new file renamed into place: a link at the path is replaced, never
// followed, and a FIFO there never holds the call.
void writeBmpCopy(Driver& d, const MonoImage& img) {
  std::string bytes = monoBmpHeader(img.width, img.height, img.stride);
  bytes.append(reinterpret_cast<const char*>(img.rows.data()), img.rows.size());
  // The copy is a convenience: an encoding goes on when it cannot be written.
  platform::writeFileAtomically(platform::utf16ToUtf8(graphics::state(d).bmp_save_name), bytes);
}

}  // namespace

std::string pcxHeader(int w, int h, uint32_t s) {
  std::string head(kPcxHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(head.data());
  p[0] = 0x0A;  // manufacturer
  p[1] = 5;     // version
  p[2] = 1;     // run-length encoding
  p[3] = 1;     // bits per pixel and plane
  put16(p + 8, static_cast<uint32_t>(w - 1));
  put16(p + 10, static_cast<uint32_t>(h - 1));
  put16(p + 12, kResolution);
  put16(p + 14, kResolution);
  p[65] = 1;  // planes
  put16(p + 66, s);
  put16(p + 68, 1);  // palette interpretation
  return head;
}

std::string monoBmpHeader(int w, int h, uint32_t s) {
  std::string head(kMonoBmpHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(head.data());
  const uint32_t image = s * static_cast<uint32_t>(h);
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, image + kMonoBmpHeaderSize);
  put32(p + 10, kMonoBmpHeaderSize);
  InfoHeader info;
  info.width = w;
  info.height = h;
  info.bitCount = 1;
  info.sizeImage = image;
  info.xPelsPerMeter = kBmpPixelsPerMetre;
  info.yPelsPerMeter = kBmpPixelsPerMetre;
  info.clrUsed = 2;
  info.clrImportant = 2;
  writeInfoHeader(p + kFileHeaderSize, info);
  // Palette: entry 0 black, entry 1 white.
  std::memset(p + 58, 0xFF, 3);
  return head;
}

std::string monoBmpFile(const MonoImage& image) {
  std::string out = monoBmpHeader(image.width, image.height, image.stride);
  out.append(reinterpret_cast<const char*>(image.rows.data()), image.rows.size());
  return out;
}

int On_DIBToPCX(Driver& d, const InfoHeader& info, const uint8_t* rows) {
  const int w = info.width, h = info.height;
  const uint32_t s = info.sizeImage / static_cast<uint32_t>(h);
  forgetPicture(d);
  if (AppendToGraph(d, pcxHeader(w, h, s))) return 0;
  GrowingBuffer& g = d.graph_buf;
  // Top row of the picture first, that is the last row in memory. Each row is packed straight
  // into the room after graph_buf's content, 2 x s bytes being the most a row can need.
  for (int y = h - 1; y >= 0; --y) {
    if (On_WriteToBuffer(d, g, 2 * s)) return 0;
    g.commit(On_PackPCXRow(rows + static_cast<size_t>(y) * s, s, g.end()));
  }
  graphics::state(d).picture_complete = true;
  return 1;
}

std::string_view lastPicture(Driver& d) {
  return graphics::state(d).picture_complete ? d.graph_buf.view() : std::string_view();
}

void forgetPicture(Driver& d) {
  d.graph_buf.clear();
  graphics::state(d).picture_complete = false;
}

int On_BitmapToPCX(Driver& d, const Canvas& canvas) {
  MonoImage img = canvas.readBack();
  return encodeReadBack(d, img);
}

int encodeReadBack(Driver& d, MonoImage& img) {
  const uint32_t r = (static_cast<uint32_t>(img.width) + 7) / 8;
  const unsigned rest = static_cast<unsigned>(img.width) % 8;
  for (int y = 0; y < img.height; ++y) {
    uint8_t* row = img.rows.data() + static_cast<size_t>(y) * img.stride;
    std::memset(row + r, 0xFF, img.stride - r);
    if (rest) row[r - 1] &= static_cast<uint8_t>(0xFF << (8 - rest));
  }
  if (graphics::state(d).bmp_save == 1) writeBmpCopy(d, img);
  InfoHeader info;
  info.width = img.width;
  info.height = img.height;
  info.bitCount = 1;
  info.sizeImage = img.stride * static_cast<uint32_t>(img.height);
  if (!On_DIBToPCX(d, info, img.rows.data())) return err::kMemoryAlloc.code;
  return 0;
}

}  // namespace kova::graphics
