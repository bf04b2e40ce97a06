// What the PNG and JPEG readers report, and the limits they keep.
#pragma once

#include <cstdint>

namespace kova::graphics {

enum class ReadResult {
  Ok,
  Header,       // the header is cut short or not valid
  Data,         // the picture's data is cut short or damaged
  TooLarge,     // the picture has more pixels, or needs more memory, than the limit allows
  Unsupported,  // a kind of picture the reader cannot draw
};

struct ReadLimits {
  // Most pixels a picture may have as stored; its sides are at most 65535 in any case.
  uint64_t pixels = 0;
  // Most bytes a decoder may take for the whole picture (progressive JPEG data).
  uint64_t bytes = 0;
};

}  // namespace kova::graphics
