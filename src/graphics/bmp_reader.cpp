#include "graphics/bmp_reader.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/colour_bmp.h"
#include "graphics/dib.h"
#include "graphics/errors.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool readAll(std::FILE* f, void* to, size_t n) {
  return n == 0 || std::fread(to, 1, n, f) == n;
}

int fail(Driver& d, const Failure& failure, std::vector<uint8_t>& packed) {
  packed.clear();
  packed.shrink_to_fit();
  return d.fail(failure, caption::kReadBmpFile);
}

// Decodes RLE8 or RLE4 data into bottom-up rows of 8 or 4 bits a pixel. Pixels the data skips
// keep index 0; pixels outside the picture are dropped; the data ends at end of bitmap or when
// it runs out.
void decodeRle(const uint8_t* src, size_t n, bool four, uint32_t width, uint32_t height,
               uint8_t* rows, uint32_t stride) {
  uint64_t x = 0, y = 0;
  auto put = [&](uint64_t px, uint8_t index) {
    if (px >= width || y >= height) return;
    uint8_t* row = rows + y * stride;
    if (!four) {
      row[px] = index;
    } else if (px & 1) {
      row[px >> 1] = static_cast<uint8_t>((row[px >> 1] & 0xF0) | (index & 0x0F));
    } else {
      row[px >> 1] = static_cast<uint8_t>((row[px >> 1] & 0x0F) | (index << 4));
    }
  };
  auto pixelOf = [&](const uint8_t* data, uint32_t k) -> uint8_t {
    if (!four) return data[k];
    return (k & 1) ? data[k >> 1] & 0x0F : data[k >> 1] >> 4;
  };
  size_t i = 0;
  while (i + 1 < n && y < height) {
    const uint8_t count = src[i], value = src[i + 1];
    i += 2;
    if (count > 0) {
      for (uint32_t k = 0; k < count; ++k) put(x + k, pixelOf(&value, four ? k & 1 : 0));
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
      for (uint32_t k = 0; k < value; ++k) put(x + k, pixelOf(src + i, k));
      x += value;
      i += (bytes + 1) & ~size_t{1};
    }
  }
}

}  // namespace

int readBmp(Driver& d, std::FILE* f, uint64_t fileSize, std::vector<uint8_t>& packed) {
  packed.clear();
  uint8_t fileHeader[kFileHeaderSize];
  if (!readAll(f, fileHeader, sizeof fileHeader)) return fail(d, err::kBmpFileHeader, packed);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M' || le16(fileHeader + 6) != 0 ||
      le16(fileHeader + 8) != 0)
    return fail(d, err::kBmpNotBmp, packed);
  const uint32_t offset = le32(fileHeader + 10);

  uint8_t infoBytes[kInfoHeaderSize];
  if (!readAll(f, infoBytes, sizeof infoBytes)) return fail(d, err::kBmpInfoHeader, packed);
  InfoHeader info = readInfoHeader(infoBytes);
  if (info.size != kInfoHeaderSize) return fail(d, err::kBmpOs2, packed);
  const bool rle = info.compression == kBiRle4 || info.compression == kBiRle8;
  // Other compressions, depths the library cannot draw, empty pictures, and top-down
  // compressed rows (which the format does not allow) are not pictures it can read.
  if (!depthSupported(info) || info.width < 1 || info.height == 0 || (rle && info.height < 0))
    return fail(d, err::kBmpNotBmp, packed);

  // Sizes that the canvas cannot hold.
  const uint64_t width = static_cast<uint32_t>(info.width);
  const uint64_t height = static_cast<uint64_t>(std::llabs(static_cast<long long>(info.height)));
  const uint64_t canvasWidth = (width + 7) & ~uint64_t{7};
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      canvasWidth * height > d.graphics.canvas_pixel_limit)
    return fail(d, err::kBmpMemory, packed);

  const uint32_t tableBytes = maskBytes(info) + colourTableBytes(info);
  const uint64_t stride = rowBytes(info.bitCount, static_cast<uint32_t>(width));
  const uint64_t imageSize = stride * height;
  const uint64_t tableEnd = kFileHeaderSize + kInfoHeaderSize + uint64_t{tableBytes};
  const uint64_t rowsAt = offset != 0 ? offset : tableEnd;
  // RLE data: the image-size field when it is set, else the rest of the file.
  const uint64_t dataBytes = !rle                  ? imageSize
                             : info.sizeImage != 0 ? info.sizeImage
                                                   : fileSize - std::min(rowsAt, fileSize);
  // Parts that would lie past the end of the file are refused before memory is taken.
  if (tableEnd > fileSize) return fail(d, err::kBmpColourTable, packed);
  if (rowsAt > fileSize) return fail(d, err::kBmpSeek, packed);
  if (dataBytes > fileSize - rowsAt) return fail(d, err::kBmpRows, packed);

  std::vector<uint8_t> rleData;
  try {
    packed.assign(kInfoHeaderSize + tableBytes + imageSize, 0);
    if (rle) rleData.resize(dataBytes);
  } catch (const std::bad_alloc&) {
    return fail(d, err::kBmpMemory, packed);
  }
  if (!readAll(f, packed.data() + kInfoHeaderSize, tableBytes))
    return fail(d, err::kBmpColourTable, packed);
  if (offset != 0 && std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)
    return fail(d, err::kBmpSeek, packed);
  uint8_t* rows = packed.data() + kInfoHeaderSize + tableBytes;
  if (!readAll(f, rle ? rleData.data() : rows, rle ? rleData.size() : imageSize))
    return fail(d, err::kBmpRows, packed);
  if (rle) {
    decodeRle(rleData.data(), rleData.size(), info.compression == kBiRle4,
              static_cast<uint32_t>(width), static_cast<uint32_t>(height), rows,
              static_cast<uint32_t>(stride));
    info.compression = kBiRgb;
  }
  info.sizeImage = static_cast<uint32_t>(imageSize);
  writeInfoHeader(packed.data(), info);
  return 0;
}

int On_ReadBMPFile(Driver& d, const char16_t* path) {
  const std::string name = platform::utf16ToUtf8(platform::view16(path));
  File f(std::fopen(name.c_str(), "rb"), &std::fclose);
  struct stat st {};
  if (!f || fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode))
    return d.fail(err::kBmpOpen, caption::kReadBmpFile);
  std::vector<uint8_t> packed;
  if (int rc = readBmp(d, f.get(), static_cast<uint64_t>(st.st_size), packed)) return rc;
  f.reset();
  Dib dib;
  viewPackedDib(packed.data(), dib);
  return On_DrawDIBToPCX(d, dib, 0, 0);
}

}  // namespace kova::graphics
