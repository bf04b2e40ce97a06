// Scaling a picture of keys to the size wanted with an area filter, and turning it as its
// orientation says.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/picture_keys.h"

namespace kova::graphics {

// A picture of keys, top row first, width x height of them.
struct KeyPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint16_t> keys;
  const uint16_t* row(uint32_t y) const { return keys.data() + size_t{y} * width; }
};

// Takes rows of fromWidth keys and writes into the picture (of toWidth x toHeight, made by the
// constructor) each of its pixels as the mean of the source pixels it covers, weighted by how
// much of each it covers. Rows of the same size are copied.
class AreaScaler final : public KeySink {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  AreaScaler(uint32_t fromWidth, uint32_t fromHeight, KeyPicture& to);
  void row(const uint16_t* keys) noexcept override;
  // Rows the picture has received in full.
  uint32_t rowsDone() const { return done_; }

 private:
  struct Tap {
    uint32_t first;
    uint32_t count;
    uint32_t weights;  // index of the first weight
  };
  void emit() noexcept;

  uint32_t fromHeight_;
  KeyPicture& to_;
  bool copy_;
  std::vector<Tap> taps_;
  std::vector<float> weights_;
  std::vector<float> line_;  // the current source row, scaled across
  std::vector<float> sum_;   // the output row being built
  uint32_t from_ = 0;        // source rows taken
  uint32_t done_ = 0;        // output rows written
};

// The picture turned for showing by the orientation (1 to 8, as in Exif data).
KeyPicture oriented(const KeyPicture& picture, int orientation);

}  // namespace kova::graphics
