// The PNG and JPEG readers (and the BMP reader behind the same entry) on arbitrary bytes: the
// content decides the reader; the last byte (after the end of a picture, where the readers do not
// look) picks the reduction and a size to scale to, so that the scaler, the orientations and the
// dithers run on what the readers accept. Seeds in
// fuzz/corpus/picture_reader_fuzz are made by:
// /usr/bin/python3 tests/data/graphics/pil_pictures.py seeds fuzz/corpus/picture_reader_fuzz
#include <cstdint>
#include <vector>

#include "core/connection.h"
#include "core/driver.h"
#include "graphics/graphics_state.h"
#include "graphics/image_picture.h"
#include "support/recording_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kova::Driver d(std::make_shared<kova::platform::RecordingOpener>(
      std::make_shared<kova::platform::Recording>()));
  // Keep pictures small, so that the fuzzer spends its time on the readers.
  kova::graphics::state(d).canvas_pixel_limit = uint64_t{1} << 16;
  if (size < 1) return 0;
  const uint8_t pick = data[size - 1];
  const int dither = pick & 3;
  const int sizes[4][2] = {{0, 0}, {13, 0}, {0, 7}, {40, 30}};
  const int* wanted = sizes[(pick >> 2) & 3];
  // A copy of its own, so that a read past the input's end is seen.
  const std::vector<uint8_t> bytes(data, data + size);
  kova::graphics::On_DrawImageToPCX(d, bytes.data(), bytes.size(), wanted[0], wanted[1], dither);
  return 0;
}
