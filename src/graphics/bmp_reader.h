// Reading BMP files: the file header, the 40-byte info header, bit-field masks, colour table and
// rows (plain, top-down, or RLE4/RLE8 compressed), into a packed bitmap with plain rows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/driver.h"

namespace kova::graphics {

// Reads the BMP file held by f (fileSize bytes long) into `packed`: info header, masks, colour
// table and uncompressed rows. 0, or a code 3041 to 3049 (shown with the reader's caption);
// `packed` is then empty.
int readBmp(Driver& d, std::FILE* f, uint64_t fileSize, std::vector<uint8_t>& packed);

// Reads the BMP file and leaves its picture, reduced to black and white, as PCX in graph_buf:
// 0, 3040 to 3049, or the code of On_DrawDIBToPCX.
int On_ReadBMPFile(Driver& d, const char16_t* path);

}  // namespace kova::graphics
