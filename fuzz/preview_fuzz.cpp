// The preview on arbitrary job bytes: the stream reader (lines, system commands, graphic and
// soft-font downloads, forms), the records and the drawing of every label, fed in two pieces
// so that the reader resumes inside whatever it was reading. Seeds in fuzz/corpus/preview_fuzz
// are jobs of the tests and the sample label.
#include <cstdint>
#include <vector>

#include "preview/preview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small limits, so that the fuzzer spends its time on the reader, not on huge pictures.
  kova::preview::Limits limits;
  limits.label_pixels = uint64_t{1} << 20;
  limits.element_pixels = uint64_t{1} << 20;
  limits.graphic_pixels = uint64_t{1} << 20;
  limits.stored_bytes = uint64_t{4} << 20;
  limits.pictures_per_label = 3;
  limits.line_bytes = 1 << 16;
  kova::preview::Profile profile;
  profile.width = 200;
  profile.length = 200;
  kova::preview::Printer printer(profile, limits);
  // A copy of its own, so that a read past the input's end is seen.
  const std::vector<uint8_t> bytes(data, data + size);
  const size_t cut = size ? bytes[0] % (size + 1) : 0;
  printer.feed(bytes.data(), cut);
  printer.feed(bytes.data() + cut, size - cut);
  printer.finish();
  return 0;
}
