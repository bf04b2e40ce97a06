// Pictures of graphic downloads: PCX read as its bytes arrive (its length shows only once its
// rows are unpacked), BMP read whole once its header has told its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture.h"
#include "preview/preview.h"

namespace kova::preview {

inline constexpr size_t kPcxHeader = 128;

class PcxReader {
 public:
  // Reads the 128-byte header; false (and *error) when it is not a run-length PCX image.
  // A picture larger than `maxPixels` is read through but not kept (refused()).
  bool start(const uint8_t* header, uint64_t maxPixels, std::string* error);
  // Takes packed bytes; returns how many it used (less than n once the rows are complete, or
  // when a run's count byte is the last byte given).
  size_t take(const uint8_t* p, size_t n);
  bool done() const { return produced_ >= total_; }
  // True when the picture is not kept: too large, or not a 1-bit picture.
  bool refused() const { return !keep_; }
  const std::string& refusal() const { return refusal_; }
  kova::Picture& picture() { return picture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void put(uint8_t b, uint64_t count);

  int width_ = 0, height_ = 0;
  uint64_t lineBytes_ = 0;  // bytes per line times planes
  uint64_t total_ = 0, produced_ = 0;
  bool keep_ = false;
  std::string refusal_;
  kova::Picture picture_;
};

enum class BmpHead { NeedMore, Bad, Ok };
// The length of a BMP file from its headers: the file size field, or where its rows end when
// that is further.
BmpHead bmpLength(const uint8_t* p, size_t n, uint64_t& length, std::string* error);
// Reads a whole BMP file into a 1-bit picture: a pixel is ink when its red, green and blue add
// up to 382 or less. False (and *error) for what it cannot read or a picture above maxPixels.
bool decodeBmp(const uint8_t* p, size_t n, uint64_t maxPixels, kova::Picture& out,
               std::string* error);

}  // namespace kova::preview
