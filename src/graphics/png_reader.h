// Reading PNG pictures with libpng: every colour type and depth, palettes and transparency,
// interlaced or not, and the orientation of an eXIf chunk ahead of the image data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/picture_keys.h"
#include "graphics/picture_read.h"

namespace kova::platform {
struct Png;
}

namespace kova::graphics {

// True when the bytes start with the PNG signature.
bool isPng(const uint8_t* data, size_t size);

class PngReader {
 public:
  // Reads the picture in the bytes, which must outlive the reader, with libpng's functions.
  PngReader(const platform::Png& png, const uint8_t* data, size_t size);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads the header up to the image data. Pictures beyond the limits are refused here.
  ReadResult readHeader(const ReadLimits& limits);
  const PictureHeader& header() const { return header_; }
  // Prepares the rows as keys of the kind, at the stored size (PNG pictures are not decoded
  // smaller; the size wanted is only a hint).
  ReadResult start(KeyKind kind, uint32_t minWidth, uint32_t minHeight);
  uint32_t width() const { return header_.width; }
  uint32_t height() const { return header_.height; }
  // Decodes the rows, transparency composed over white, into keys for the sink, top row first;
  // then reads to the end of the file, so that damage anywhere is reported.
  ReadResult readRows(KeySink& sink);

  struct Decoder;

 private:
  std::unique_ptr<Decoder> decoder_;
  PictureHeader header_;
  std::vector<uint8_t> pixels_;
  std::vector<uint16_t> keys_;
  KeyKind kind_ = KeyKind::Sum;
  bool interlaced_ = false;
};

}  // namespace kova::graphics
