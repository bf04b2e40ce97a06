#include "graphics/bmp_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "codes/codes.h"
#include "graphics/colour_bmp.h"
#include "graphics/graphics_state.h"
#include "graphics/picture_file.h"
#include "picture/bmp_rle.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

// Decodes RLE8 or RLE4 data into bottom-up rows of 8 or 4 bits a pixel. Pixels the data skips
// keep index 0.
void decodeRle(const uint8_t* src, size_t n, bool four, uint32_t width, uint32_t height,
               uint8_t* rows, uint32_t stride) {
  walkBmpRle(src, n, four, width, height, [&](uint32_t x, uint32_t y, uint8_t index) {
    uint8_t* row = rows + size_t{y} * stride;
    if (!four) {
      row[x] = index;
    } else if (x & 1) {
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
    } else {
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
    }
  });
}

}  // namespace

int readBmp(Driver& d, const uint8_t* file, uint64_t size, BmpPicture& out) {
  auto fail = [&](const Failure& failure) { return d.fail(failure, caption::kReadBmpFile); };
  if (size < kFileHeaderSize) return fail(err::kBmpFileHeader);
  if (file[0] != 'B' || file[1] != 'M' || le16(file + 6) != 0 || le16(file + 8) != 0)
    return fail(err::kBmpNotBmp);
  const uint32_t offset = le32(file + 10);
  if (size < kFileHeaderSize + kInfoHeaderSize) return fail(err::kBmpInfoHeader);
  const InfoHeader info = readInfoHeader(file + kFileHeaderSize);
  if (info.size != kInfoHeaderSize) return fail(err::kBmpOs2);
  const bool rle = info.compression == kBiRle4 || info.compression == kBiRle8;
  // Other compressions, depths the library cannot draw, empty pictures, and top-down
  // compressed rows (which the format does not allow) are not pictures it can read.
  if (!depthSupported(info) || info.width < 1 || info.height == 0 || (rle && info.height < 0))
    return fail(err::kBmpNotBmp);

  // Sizes that the canvas cannot hold.
  const uint64_t width = static_cast<uint32_t>(info.width);
  const uint64_t height = static_cast<uint64_t>(std::llabs(static_cast<long long>(info.height)));
  const uint64_t canvasWidth = (width + 7) & ~uint64_t{7};
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      canvasWidth * height > graphics::state(d).canvas_pixel_limit)
    return fail(err::kBmpMemory);

  const uint32_t tableBytes = maskBytes(info) + colourTableBytes(info);
  const uint64_t stride = rowBytes(info.bitCount, static_cast<uint32_t>(width));
  const uint64_t imageSize = stride * height;
  const uint64_t tableAt = kFileHeaderSize + kInfoHeaderSize;
  const uint64_t rowsAt = offset != 0 ? offset : tableAt + tableBytes;
  // RLE data: the image-size field when it is set, else the rest of the file.
  const uint64_t dataBytes = !rle                  ? imageSize
                             : info.sizeImage != 0 ? info.sizeImage
                                                   : size - std::min(rowsAt, size);
  if (tableAt + tableBytes > size) return fail(err::kBmpColourTable);
  if (rowsAt > size) return fail(err::kBmpSeek);
  if (dataBytes > size - rowsAt) return fail(err::kBmpRows);

  try {
    out.table.assign(file + tableAt, file + tableAt + tableBytes);
    if (rle) out.decoded.assign(imageSize, 0);
  } catch (const std::bad_alloc&) {
    return fail(err::kBmpMemory);
  }
  if (rle)
    decodeRle(file + rowsAt, dataBytes, info.compression == kBiRle4, static_cast<uint32_t>(width),
              static_cast<uint32_t>(height), out.decoded.data(), static_cast<uint32_t>(stride));
  // The view of the picture: its header with plain rows, its table, then its rows.
  uint8_t header[kInfoHeaderSize + 12];
  InfoHeader plain = info;
  if (rle) plain.compression = kBiRgb;
  writeInfoHeader(header, plain);
  if (tableBytes)
    std::memcpy(header + kInfoHeaderSize, out.table.data(), std::min<size_t>(12, tableBytes));
  viewPackedDib(header, out.dib);
  out.dib.colours = out.table.data() + maskBytes(info);
  out.dib.rows = rle ? out.decoded.data() : file + rowsAt;
  return 0;
}

int On_ReadBMPFile(Driver& d, const char16_t* path) {
  // Large files are mapped: plain rows are drawn straight from them.
  PictureFile file;
  const std::string name = platform::utf16ToUtf8(platform::view16(path));
  if (!file.open(name)) {
    d.explain("path " + name + " is not a regular file of a size that can be read");
    return d.fail(err::kBmpOpen, caption::kReadBmpFile);
  }
  BmpPicture picture;
  int rc = readBmp(d, file.data(), file.size(), picture);
  if (rc == 0) rc = On_DrawDIBToPCX(d, picture.dib, 0, 0);
  return rc;
}

}  // namespace kova::graphics
