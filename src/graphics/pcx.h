// The PCX encoder: 1-bit images into graph_buf as run-length encoded PCX (version 5), and the
// optional BMP copy of every image read back from a canvas.
#pragma once

#include <cstdint>
#include <string>

#include "core/driver.h"
#include "graphics/canvas.h"

namespace kova::graphics {

inline constexpr uint32_t kPcxHeaderSize = 128;
inline constexpr uint32_t kMonoBmpHeaderSize = 62;

// Packs one row of s bytes into out (room for 2 x s bytes); returns the bytes written. Runs of
// equal bytes become pairs 0xFF b (63 each) and 0xC0 + rest, b; a single byte b is written as
// it is below 0xC0, else as 0xC1 b.
uint32_t On_PackPCXRow(const uint8_t* row, uint32_t s, uint8_t* out);

// The 128-byte PCX header of a w x h image with s bytes per line.
std::string pcxHeader(int w, int h, uint32_t s);
// The 62-byte header (file header, info header, black-and-white palette) of a 1-bit BMP file.
std::string monoBmpHeader(int w, int h, uint32_t s);
// The image as a 1-bit BMP file: that header (120 pixels per metre), then the rows.
std::string monoBmpFile(const MonoImage& image);

// Replaces graph_buf by the PCX image of the 1-bit rows (bottom row first, h x s bytes, where
// s = image size / h). 1 when the image is there; 0 when graph_buf could not grow (then it
// holds an unfinished image).
int On_DIBToPCX(Driver& d, const InfoHeader& info, const uint8_t* rows);

// The PCX image of the last encoding that finished: what graph_buf holds, or nothing when the
// last encoding was cut short or graph_buf was emptied since.
std::string_view lastPicture(Driver& d);
// Empties graph_buf (its room is used for other work).
void forgetPicture(Driver& d);

// Reads the canvas back as a 1-bit image (fill bytes 0xFF, fill bits of the last data byte
// cleared), writes the BMP copy when it is switched on, and encodes the image into graph_buf.
// 0, or 3070 when graph_buf could not grow.
int On_BitmapToPCX(Driver& d, const Canvas& canvas);
// The same for an image already read back from a canvas (changed in place).
int encodeReadBack(Driver& d, MonoImage& img);

}  // namespace kova::graphics
