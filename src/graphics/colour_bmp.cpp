/*
 * Bitmaps from a file or from memory are reduced to black and white, encoded as PCX in the
 * driver's graph_buf, then downloaded under a graphic name and placed on the label. Both entry
 * points check their arguments first, have the picture converted, and then pass graph_buf on. The
 * conversion is shared: the file reader ends in it too. Since graph_buf is the only link between
 * the two halves, nothing may rewrite it between conversion and download. A failure at any step
 * returns its code before the download is reached.
 */
#include "graphics/colour_bmp.h"

#include <algorithm>
#include <new>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/text.h"
#include "graphics/bmp_reader.h"
#include "graphics/canvas.h"
#include "graphics/context.h"
#include "graphics/download.h"
#include "graphics/graphics_state.h"
#include "graphics/mono_rows.h"
#include "graphics/pcx.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

constexpr const wchar_t* kDrawDibCaption = L"On_DrawDIBToPCX()";
// A band keeps 4 bytes a pixel, so at a width of 832 it takes 16 * 832 * 4 = 53248 bytes, whatever
// the picture's height.
constexpr int kBandRows = 16;

int roundUp8(int v) {
  return (v + 7) & ~7;
}

bool isBmpFormat(char format) {
  return format == 'B' || format == 'b';
}

}  // namespace

int On_DrawDIBToPCX(Driver& d, const Dib& dib, int width, int height) {
  // Has to come first, since the canvases below dereference printer_dc.
  if (int rc = ensureContext(d)) return rc;
  // The callers pass either 0 and 0, for the picture's own size, or two sizes of at least 1.
  const bool stretch = width != 0 || height != 0;
  // A width of 13 becomes 16. The stretch still uses the unrounded width, so columns 13 to 15 stay
  // white.
  const int w = roundUp8(stretch ? width : dib.width);
  const int h = stretch ? height : dib.height;
  // Multiplied in 64 bits so that the product cannot wrap below the limit. An oversized picture
  // gets the same code as a failed allocation.
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > graphics::state(d).canvas_pixel_limit)
    return d.fail(err::kMemoryAlloc, kDrawDibCaption);
  try {
    if (stretch) {
      // The stretch works on the whole picture at once, so it needs a canvas of full size instead
      // of bands.
      Canvas canvas(*graphics::state(d).printer_dc, w, h);
      canvas.fill(kWhite);
      canvas.stretchDIB(dib, width, height);
      return On_BitmapToPCX(d, canvas);
    }
    MonoImage img;
    img.width = w;
    img.height = h;
    img.stride = dibStride(w);
    img.rows.resize(static_cast<size_t>(img.stride) * h);
    // Palettes, 24 and 32 bits go straight to 1 bit, as the canvas would read them back.
    if (straightToMono(dib)) {
      monoRows(dib, img, monoRowParts(dib, graphics::state(d).picture_threads));
      return encodeReadBack(d, img);
    }
    // Other pictures are drawn and read back in bands of rows, so that the canvas stays in the
    // processor's cache; the image is the same as from one canvas.
    Canvas band(*graphics::state(d).printer_dc, w, std::min(h, kBandRows));
    // The picture never draws the columns added to reach a multiple of 8: white once is enough.
    band.fill(kWhite);
    // A height of 40 gives bands at 0, 16 and 32. The last has only 8 rows left; drawing and
    // reading back both stop there, so the old rows below them never reach the image.
    for (int y = 0; y < h; y += kBandRows) {
      band.setDIBits(dib, y);
      band.readBackInto(img, y);
    }
    return encodeReadBack(d, img);
  } catch (const std::bad_alloc&) {
    return d.fail(err::kMemoryAlloc, kDrawDibCaption);
  }
}

// With a folder in the path the name is cut at its last dot, without one at its first:
// "pics/logo.v2.bmp" gives "logo.v2", while "logo.v2.bmp" gives "logo". A name without a dot is
// kept whole.
std::string bmpGraphicName(std::string_view path) {
  const size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) return std::string(path.substr(0, path.find('.')));
  const std::string_view part = path.substr(sep + 1);
  return std::string(part.substr(0, part.rfind('.')));
}

int getGraphicColorBMP(Driver& d, int x, int y, int module, char format, const char16_t* path) {
  if (int rc = Checks(d, caption::kGetGraphicColorBmp)
                   .open()
                   .position(x, y, err::kColorBmpVariable)
                   .text("path", path, err::kColorBmpVariable)
                   .module(module, err::kColorBmpVariable)
                   .result())
    return rc;
  // Only the graphic name goes through the ANSI conversion; the reader below gets the path as it
  // was passed.
  const std::string name = bmpGraphicName(toAnsi(d, platform::view16(path)));
  // A second round, because the name exists only now. It runs before the file is read, so a
  // refused name leaves graph_buf as it was.
  if (int rc = Checks(d, caption::kGetGraphicColorBmp)
                   .noCommandBytes("the file's name", name, err::kColorBmpVariable)
                   .result())
    return rc;
  if (int rc = On_ReadBMPFile(d, path)) return rc;
  // The format letter is checked after the reading, so for a bad file with a bad letter the caller
  // gets the file's error.
  if (int rc = Checks(d, caption::kGetGraphicColorBmp)
                   .letter("format", format, isBmpFormat(format), "B or b", err::kColorBmpFormat)
                   .result(MessageStyle::Stop))
    return rc;
  return downloadAndPlace(d, moduleLetter(module), kPcxFormat, name, d.graph_buf.view(), x, y,
                          caption::kGetGraphicColorBmp);
}

int getGraphicColorBMPMem(Driver& d, int x, int y, int width, int height, int module, char format,
                          const char* name, const void* dib) {
  // Filled by viewPackedDib as a side effect of the checks below, where the null test in front of
  // it keeps it from being called without a bitmap.
  Dib view;
  const bool ownSize = width == 0 && height == 0;
  // A mixed pair such as 0 and 50 is neither ownSize nor sized, and is refused.
  const bool sized = inRange(width, 1, kMaxPictureSide) && inRange(height, 1, kMaxPictureSide);
  if (int rc = Checks(d, caption::kGetGraphicColorBmp)
                   .open()
                   .position(x, y, err::kColorBmpMemVariable)
                   .nonEmpty("name", name, err::kColorBmpMemVariable)
                   .module(module, err::kColorBmpMemVariable)
                   .that(ownSize || sized, err::kColorBmpMemVariable,
                         "width and height must both be 0 or both 1 or more")
                   .that(dib != nullptr && viewPackedDib(static_cast<const uint8_t*>(dib), view),
                         err::kColorBmpMemVariable, "the bitmap is null or not a packed bitmap")
                   .noCommandBytes("name", name, err::kColorBmpMemVariable)
                   .result())
    return rc;
  if (int rc = On_DrawDIBToPCX(d, view, width, height)) return rc;
  if (int rc = Checks(d, caption::kGetGraphicColorBmpMem)
                   .letter("format", format, isBmpFormat(format), "B or b", err::kColorBmpMemFormat)
                   .result(MessageStyle::Stop))
    return rc;
  return downloadAndPlace(d, moduleLetter(module), kPcxFormat, name, d.graph_buf.view(), x, y,
                          caption::kGetGraphicColorBmpMem);
}

}  // namespace kova::graphics
