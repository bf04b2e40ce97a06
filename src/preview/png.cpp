// PNG output with libpng: 1-bit greyscale, 0 black, the printer resolution in pHYs.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"
#include "platform/png_library.h"
#include "preview/preview.h"

namespace kova::preview {

namespace {

using platform::Png;

// Where the encoded bytes go. The caller sets one of the two; writeData looks at memory first and
// otherwise needs an open file.
struct Sink {
  FILE* file = nullptr;
  std::vector<uint8_t>* memory = nullptr;
};

// libpng calls this with each piece of output. It receives only the png pointer, so the library's
// functions are fetched again and the Sink comes back through the io pointer.
void writeData(png_structp png, png_bytep data, png_size_t length) {
  const Png& lib = platform::pngOfCallbacks();
  auto* s = static_cast<Sink*>(lib.png_get_io_ptr(png));
  if (s->memory) {
    s->memory->insert(s->memory->end(), data, data + length);
  } else if (std::fwrite(data, 1, length, s->file) != length) {
    // Does not return: libpng jumps to the setjmp point in write(), which frees its structures and
    // reports failure.
    lib.png_error(png, "write failed");
  }
}
// Nothing to do, as fclose flushes the file. It is still passed, because libpng would use its own
// flush function in place of a null one.
void flushData(png_structp) {}

// Writes with setjmp error handling kept in a function without objects that need destroying.
bool write(const Png& lib, const kova::Picture& picture, int dpi, Sink& sink,
           std::vector<uint8_t>& row) {
  png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = lib.png_create_info_struct(png);
  if (!info) {
    lib.png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in the calls below lands here, so this must be set before the first of them.
  if (setjmp(lib.jumpPoint(png))) {
    lib.png_destroy_write_struct(&png, &info);
    return false;
  }
  lib.png_set_write_fn(png, &sink, writeData, flushData);
  lib.png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                   static_cast<png_uint_32>(picture.height), 1, PNG_COLOR_TYPE_GRAY,
                   PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts pixels per metre: 203 dpi / 0.0254 is 7992.1, stored as 7992.
  const png_uint_32 perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  lib.png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  lib.png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* src = picture.rowBits(y);
    // Ink is 1 in the picture but black is 0 in the PNG, so each byte is inverted into the row
    // buffer and the picture stays unchanged.
    for (int i = 0; i < picture.stride; ++i)
      row[static_cast<size_t>(i)] = static_cast<uint8_t>(~src[i]);
    lib.png_write_row(png, row.data());
  }
  lib.png_write_end(png, info);
  lib.png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encodePng(const kova::Picture& picture, int dpi, std::vector<uint8_t>& out) {
  const Png* lib = platform::libraryFunctions<Png>();
  if (picture.empty() || !lib) return false;
  // Cleared only after the checks, so an empty picture or a missing library leaves the caller's
  // bytes alone.
  out.clear();
  Sink sink;
  sink.memory = &out;
  std::vector<uint8_t> row(static_cast<size_t>(picture.stride));
  return write(*lib, picture, dpi, sink, row);
}

bool writePng(const kova::Picture& picture, int dpi, const std::string& path, std::string* error) {
  if (picture.empty()) {
    if (error) *error = "empty picture";
    return false;
  }
  const Png* lib = platform::libraryFunctions<Png>();
  if (!lib) {
    if (error) *error = platform::cannotLoad(Png::kName);
    return false;
  }
  // Opened last, so the failures above leave no file behind.
  FILE* f = platform::openForWriting(path);
  if (!f) {
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  Sink sink;
  sink.file = f;
  std::vector<uint8_t> row(static_cast<size_t>(picture.stride));
  bool ok = write(*lib, picture, dpi, sink, row);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write. The
  // file is closed whether or not the encoding succeeded.
  if (std::fclose(f) != 0) ok = false;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace kova::preview
