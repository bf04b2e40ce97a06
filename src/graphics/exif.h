// The orientation tag of a camera's Exif data: how a stored picture is to be turned for showing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kova::graphics {

// The orientation (1 to 8) in the TIFF structure of Exif data ("II" or "MM", then the first
// directory); 1 when the data holds none, or a value out of range, or cannot be read.
int exifOrientation(const uint8_t* tiff, size_t size);

// The same for the body of a JPEG APP1 segment, which starts with "Exif\0\0".
int exifSegmentOrientation(const uint8_t* segment, size_t size);

// True when the orientation turns the picture by 90 or 270 degrees, so that width and height
// change places.
inline bool swapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

}  // namespace kova::graphics
