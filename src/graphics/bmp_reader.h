// Reading BMP files: the file header, the 40-byte info header, bit-field masks, colour table and
// rows (plain, top-down, or RLE4/RLE8 compressed).
#pragma once

#include <cstdint>
#include <vector>

#include "core/driver.h"
#include "graphics/dib.h"

namespace kova::graphics {

// A picture read from a BMP file. Plain rows stay in the file's bytes (which must outlive
// it); compressed rows are decoded into a block of its own.
struct BmpPicture {
  Dib dib;
  std::vector<uint8_t> table;  // masks and colour table
  std::vector<uint8_t> decoded;
};

// Reads the BMP file of `size` bytes at `file`. 0, or a code 3041 to 3049 (shown with the
// reader's caption).
int readBmp(Driver& d, const uint8_t* file, uint64_t size, BmpPicture& out);

// Reads the BMP file and leaves its picture, reduced to black and white, as PCX in graph_buf:
// 0, 3040 to 3049, or the code of On_DrawDIBToPCX.
int On_ReadBMPFile(Driver& d, const char16_t* path);

}  // namespace kova::graphics
