#include "graphics/png_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/dib.h"
#include "graphics/exif.h"
#include "platform/png_library.h"

// libpng reports errors by a long jump back to the setjmp of the call that started the work.
// The functions that set the jump point hold only plain values, and nothing between them and
// libpng's calls has a destructor: the jump skips no C++ object.

namespace kova::graphics {

namespace {

using platform::Png;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Ancillary chunks (text, profiles) are kept only up to this size; larger ones are dropped.
constexpr png_alloc_size_t kChunkLimit = 8u << 20;
// libpng takes some chunks (eXIf) at the length their header claims, before reading them and
// past the chunk limit: a few bytes could ask for 2 GiB. No block libpng needs is larger than
// this (the largest chunk kept, the rows of the widest picture): a larger one fails, which
// libpng reports as damage.
constexpr png_alloc_size_t kBlockLimit = kChunkLimit + (1u << 20);
constexpr int kRgbaBytes = 4;

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void readInput(png_structp png, png_bytep out, size_t n) {
  const Png& lib = platform::pngOfCallbacks();
  auto* in = static_cast<Input*>(lib.png_get_io_ptr(png));
  if (n > in->size - in->at) lib.png_error(png, "cut short");
  std::memcpy(out, in->data + in->at, n);
  in->at += n;
}

void onError(png_structp png, png_const_charp) {
  platform::pngOfCallbacks().png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

png_voidp allocate(png_structp, png_alloc_size_t n) {
  return n > kBlockLimit ? nullptr : std::malloc(n);
}

void release(png_structp, png_voidp p) {
  std::free(p);
}

// The work of one step between a jump point and libpng: plain values only.
struct Rows {
  const Png* lib;
  png_structp png;
  png_infop info;
  uint8_t* pixels;  // one row, or every row of an interlaced picture
  size_t rowBytes;
  uint32_t width;
  uint32_t height;
  bool interlaced;
  KeyKind kind;
  uint16_t* keys;
  KeySink* sink;
};

bool headerGuarded(const Png& lib, png_structp png, png_infop info) {
  if (setjmp(lib.jumpPoint(png))) return false;
  lib.png_read_info(png, info);
  return true;
}

// Every picture becomes 8-bit RGBA rows: palettes and grey expanded, transparency as alpha,
// 16-bit channels scaled, opaque pictures given an opaque alpha.
bool transformsGuarded(const Png& lib, png_structp png, png_infop info, int& passes) {
  if (setjmp(lib.jumpPoint(png))) return false;
  const int type = lib.png_get_color_type(png, info);
  const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || lib.png_get_valid(png, info, PNG_INFO_tRNS);
  lib.png_set_expand(png);
  lib.png_set_scale_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) lib.png_set_gray_to_rgb(png);
  if (!alpha) lib.png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  passes = lib.png_set_interlace_handling(png);
  lib.png_read_update_info(png, info);
  return true;
}

bool rowsGuarded(const Rows* r) {
  const Png& lib = *r->lib;
  if (setjmp(lib.jumpPoint(r->png))) return false;
  if (r->interlaced) {
    const int passes = lib.png_set_interlace_handling(r->png);
    for (int pass = 0; pass < passes; ++pass)
      for (uint32_t y = 0; y < r->height; ++y)
        lib.png_read_row(r->png, r->pixels + y * r->rowBytes, nullptr);
  }
  for (uint32_t y = 0; y < r->height; ++y) {
    uint8_t* row = r->pixels;
    if (r->interlaced)
      row += y * r->rowBytes;
    else
      lib.png_read_row(r->png, row, nullptr);
    keysOfRgba(row, r->width, r->kind, r->keys);
    r->sink->row(r->keys);
  }
  lib.png_read_end(r->png, nullptr);
  return true;
}

}  // namespace

struct PngReader::Decoder {
  const Png& lib;
  Input input;
  png_structp png = nullptr;
  png_infop info = nullptr;

  Decoder(const Png& l, const uint8_t* data, size_t size) : lib(l), input{data, size, 0} {
    png = lib.png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning, nullptr,
                                       allocate, release);
    if (png) info = lib.png_create_info_struct(png);
    if (!info) return;
    lib.png_set_read_fn(png, &input, readInput);
    // The sides are checked against the library's own limits once the header is read.
    lib.png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    lib.png_set_chunk_malloc_max(png, kChunkLimit);
  }
  ~Decoder() {
    if (png) lib.png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
};

bool isPng(const uint8_t* data, size_t size) {
  return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

PngReader::PngReader(const Png& png, const uint8_t* data, size_t size)
    : decoder_(new Decoder(png, data, size)) {}

PngReader::~PngReader() = default;

ReadResult PngReader::readHeader(const ReadLimits& limits) {
  Decoder& dec = *decoder_;
  const Png& lib = dec.lib;
  if (!dec.info) return ReadResult::TooLarge;
  if (!headerGuarded(lib, dec.png, dec.info)) return ReadResult::Header;
  header_.width = lib.png_get_image_width(dec.png, dec.info);
  header_.height = lib.png_get_image_height(dec.png, dec.info);
  const uint64_t pixels = uint64_t{header_.width} * header_.height;
  if (header_.width > kMaxPictureSide || header_.height > kMaxPictureSide || pixels > limits.pixels)
    return ReadResult::TooLarge;
  interlaced_ = lib.png_get_interlace_type(dec.png, dec.info) != PNG_INTERLACE_NONE;
  if (interlaced_ && pixels * kRgbaBytes > limits.bytes) return ReadResult::TooLarge;
#if defined(PNG_eXIf_SUPPORTED)
  png_uint_32 exifSize = 0;
  png_bytep exif = nullptr;
  if (lib.png_get_eXIf_1(dec.png, dec.info, &exifSize, &exif) && exif)
    header_.orientation = exifOrientation(exif, exifSize);
#endif
  int passes = 1;
  if (!transformsGuarded(lib, dec.png, dec.info, passes)) return ReadResult::Header;
  return ReadResult::Ok;
}

ReadResult PngReader::start(KeyKind kind, uint32_t, uint32_t) {
  kind_ = kind;
  return ReadResult::Ok;
}

ReadResult PngReader::readRows(KeySink& sink) {
  Decoder& dec = *decoder_;
  const size_t rowBytes = dec.lib.png_get_rowbytes(dec.png, dec.info);
  if (rowBytes != size_t{header_.width} * kRgbaBytes) return ReadResult::Unsupported;
  try {
    pixels_.resize(rowBytes * (interlaced_ ? header_.height : 1));
    keys_.resize(header_.width);
  } catch (const std::bad_alloc&) {
    return ReadResult::TooLarge;
  }
  const Rows rows{&dec.lib,       dec.png,     dec.info, pixels_.data(), rowBytes, header_.width,
                  header_.height, interlaced_, kind_,    keys_.data(),   &sink};
  return rowsGuarded(&rows) ? ReadResult::Ok : ReadResult::Data;
}

}  // namespace kova::graphics
