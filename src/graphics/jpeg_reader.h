// Reading JPEG pictures with libjpeg-turbo: grey, colour (YCbCr or RGB) and CMYK (also YCCK),
// baseline, progressive or arithmetic coded, with the orientation of their Exif data. A
// picture wanted much smaller than it is stored is decoded at a reduced size (1/8 to 7/8,
// in the decoder's own transform), never below the size wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/picture_keys.h"
#include "graphics/picture_read.h"

namespace kova::platform {
struct Jpeg;
}

namespace kova::graphics {

// True when the bytes start with a JPEG start-of-image marker.
bool isJpeg(const uint8_t* data, size_t size);

class JpegReader {
 public:
  // Reads the picture in the bytes, which must outlive the reader, with libjpeg's functions.
  JpegReader(const platform::Jpeg& jpeg, const uint8_t* data, size_t size);
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  ReadResult readHeader(const ReadLimits& limits);
  const PictureHeader& header() const { return header_; }
  // Starts decoding for keys of the kind, at the smallest reduced size that is at least
  // minWidth x minHeight (as stored); width() and height() then give the size of the rows.
  ReadResult start(KeyKind kind, uint32_t minWidth, uint32_t minHeight);
  uint32_t width() const { return width_; }
  // The size asked of start().
  uint32_t minWidth() const { return minWidth_; }
  uint32_t minHeight() const { return minHeight_; }
  uint32_t height() const { return height_; }
  // Decodes the rows into keys for the sink, top row first, and reads to the end of the
  // picture. Any damage the decoder notices, even one it could step over, fails the picture.
  ReadResult readRows(KeySink& sink);
  // Only the rows first to end - 1: the rows before them are skipped (their data read but not
  // transformed), and the picture is not read past them.
  ReadResult readRows(KeySink& sink, uint32_t first, uint32_t end);
  // True when the picture is stored in several scans (the decoder then keeps it whole).
  bool progressive() const;
  // The functions of libjpeg the reader calls.
  const platform::Jpeg& library() const;

  struct Decoder;

 private:
  std::unique_ptr<Decoder> decoder_;
  PictureHeader header_;
  KeyKind kind_ = KeyKind::Sum;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t minWidth_ = 0;
  uint32_t minHeight_ = 0;
  std::vector<uint8_t> samples_;
  std::vector<uint16_t> keys_;
};

}  // namespace kova::graphics
