/*
 * Prints TrueType text as a downloaded picture: the text is rendered to a 1-bit image, encoded as
 * PCX into graph_buf, then downloaded under a name and placed at a position. On_Text_TrueType uses
 * the image at its rendered size, while On_Text_TrueType_Box first stretches it to a given
 * rectangle on a canvas. The prnTextTrueType functions only arrange their arguments for one of
 * these two workers. Each step returns a non-zero code on failure, which ends the call before
 * anything is downloaded.
 */
#include "fonts/truetype_text.h"

#include <new>
#include <string>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/text.h"
#include "graphics/canvas.h"
#include "graphics/context.h"
#include "graphics/dib.h"
#include "graphics/download.h"
#include "graphics/graphics_state.h"
#include "graphics/pcx.h"
#include "platform/unicode.h"

namespace kova::fonts {

namespace {

// Palette of the rendered picture: entry 0 black (ink), entry 1 white.
constexpr uint8_t kMonoPalette[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};

// The arguments both workers test, in this order.
Checks& placementArgs(Checks& c, int x, int y, const char* name, const char16_t* ansiText,
                      const char16_t* wideText, int module) {
  // Only one of the two text pointers has to be set; render relies on this, as it takes the wide
  // text without a test when the ANSI one is null. The font arguments are left to the renderer's
  // own check.
  return c.open()
      .position(x, y, err::kTrueTypeVariable)
      .nonEmpty("name", name, err::kTrueTypeVariable)
      .that(ansiText != nullptr || wideText != nullptr, err::kTrueTypeVariable, "the text is null")
      .module(module, err::kTrueTypeVariable)
      .noCommandBytes("name", name, err::kTrueTypeVariable);
}

// Renders the text of the slot in use. The ANSI form is rendered as the code page holds it,
// so that a character the page lacks shows as its "?".
int render(Driver& d, const RendererArgs& args, const char16_t* ansiText, const char16_t* wideText,
           MonoImage& out) {
  // The ANSI slot wins if both are set. The wide slot skips the trip through the code page, so its
  // characters reach the renderer unchanged.
  if (ansiText) {
    const std::u16string text = d.codepage.fromAnsi(toAnsi(d, platform::view16(ansiText)));
    return On_FontToGraphicFile(d, text, args, out);
  }
  return On_FontToGraphicFile(d, platform::view16(wideText), args, out);
}

// Encodes 1-bit rows (bottom row first, `stride` bytes each) into graph_buf: 0 or 3070.
int encode(Driver& d, int w, int h, uint32_t stride, const uint8_t* rows) {
  graphics::InfoHeader info;
  info.width = w;
  info.height = h;
  info.bitCount = 1;
  // The stride includes the row padding, so this is the size of the rows as stored: 100 x 20 dots
  // at 16 bytes a row make 320.
  info.sizeImage = stride * static_cast<uint32_t>(h);
  return graphics::On_DIBToPCX(d, info, rows) ? 0 : err::kMemoryAlloc.code;
}

int downloadAndPlace(Driver& d, int module, const char* name, int x, int y) {
  // Sends whatever graph_buf holds at this moment, so encode must have succeeded just before and
  // nothing may write to the buffer in between.
  return graphics::downloadAndPlace(d, graphics::moduleLetter(module), graphics::kPcxFormat, name,
                                    d.graph_buf.view(), x, y, caption::kTextTrueType);
}

RendererArgs rendererArgs(int height, int width, const char16_t* face, int rotation, int weight,
                          int italic, int underline, int strikeout, int blackOnWhite = 1,
                          int spacing = 0, int reserved1 = 0, int reserved2 = 0) {
  // The values are matched to RendererArgs by position, and nearly all are ints, so a changed
  // field order there would compile and silently swap them. The defaults serve the functions
  // without these parameters: black on white, no extra spacing, reserved values 0.
  return {height,    width,     face,         rotation, weight,    italic,
          underline, strikeout, blackOnWhite, spacing,  reserved1, reserved2};
}

}  // namespace

int On_Text_TrueType(Driver& d, int x, int y, const RendererArgs& args, const char* name,
                     const char16_t* ansiText, const char16_t* wideText, int module) {
  Checks checks(d, caption::kTextTrueType);
  // All placement checks finish before the context is made or a glyph is drawn, so a bad argument
  // costs no rendering.
  if (int rc = placementArgs(checks, x, y, name, ansiText, wideText, module).result()) return rc;
  if (int rc = graphics::ensureContext(d)) return rc;
  MonoImage picture;
  if (int rc = render(d, args, ansiText, wideText, picture)) return rc;
  if (int rc = encode(d, picture.width, picture.height, static_cast<uint32_t>(picture.stride),
                      picture.rows.data()))
    return rc;
  return downloadAndPlace(d, module, name, x, y);
}

int On_Text_TrueType_Box(Driver& d, int x0, int y0, int x1, int y1, const RendererArgs& args,
                         const char* name, const char16_t* ansiText, const char16_t* wideText,
                         int module) {
  // x0 and y0 are at least 0, so the sides cannot overflow.
  const long long w = static_cast<long long>(x1) - x0;
  // The right and bottom edges are exclusive: x0 = 100 and x1 = 500 give 400 dots. Equal or
  // reversed corners give a side below 1, which the range check refuses.
  const long long h = static_cast<long long>(y1) - y0;
  Checks checks(d, caption::kTextTrueType);
  placementArgs(checks, x0, y0, name, ansiText, wideText, module)
      .that(inRange(w, 1, graphics::kMaxPictureSide) && inRange(h, 1, graphics::kMaxPictureSide),
            err::kTrueTypeVariable, "the drawn text is larger than 65535 x 65535 dots");
  if (int rc = checks.result()) return rc;
  // Both sides are known to be positive here, so the casts keep their values; 64 bits are needed
  // because 65535 x 65535 does not fit an int. Testing before the canvas is made keeps an
  // oversized box from being allocated.
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > graphics::state(d).canvas_pixel_limit)
    return d.fail(err::kMemoryAlloc, caption::kTextTrueType);
  if (int rc = graphics::ensureContext(d)) return rc;
  MonoImage picture;
  if (int rc = render(d, args, ansiText, wideText, picture)) return rc;

  graphics::Dib dib;
  dib.width = picture.width;
  dib.height = picture.height;
  dib.bitCount = 1;
  // In the rendered rows a 0 bit is ink, so entry 0 has to be the black one; with the entries
  // swapped the text would come out inverted.
  dib.colours = kMonoPalette;
  dib.colourCount = 2;
  dib.rows = picture.rows.data();
  dib.stride = static_cast<uint32_t>(picture.stride);
  try {
    // Needs the printer_dc, so ensureContext must have succeeded before this line.
    graphics::Canvas canvas(*graphics::state(d).printer_dc, static_cast<int>(w),
                            static_cast<int>(h));
    canvas.fill(graphics::kWhite);
    // Width and height are scaled independently to fill the box: a 200 x 50 text in a 400 x 50 box
    // becomes twice as wide and no taller.
    canvas.stretchDIB(dib, canvas.width(), canvas.height());
    // The rows go to the encoder as read back: the fill bits carry no pixels.
    const MonoImage box = canvas.readBack();
    if (int rc = encode(d, box.width, box.height, box.stride, box.rows.data())) return rc;
  } catch (const std::bad_alloc&) {
    // Running out of memory for the canvas or its copy becomes an error code here instead of
    // leaving the function as an exception.
    return d.fail(err::kMemoryAlloc, caption::kTextTrueType);
  }
  return downloadAndPlace(d, module, name, x0, y0);
}

// Passes width 0, which keeps the face's proportions, and puts the text in the ANSI slot, so it
// goes through the code page.
int prnTextTrueType(Driver& d, int x, int y, int height, const char16_t* face, int rotation,
                    int weight, int italic, int underline, int strikeout, const char* name,
                    const char16_t* text, int module) {
  return On_Text_TrueType(
      d, x, y, rendererArgs(height, 0, face, rotation, weight, italic, underline, strikeout), name,
      text, nullptr, module);
}

// Differs from prnTextTrueType only in letting the caller choose the average character width.
int prnTextTrueTypeW(Driver& d, int x, int y, int height, int width, const char16_t* face,
                     int rotation, int weight, int italic, int underline, int strikeout,
                     const char* name, const char16_t* text, int module) {
  return On_Text_TrueType(
      d, x, y, rendererArgs(height, width, face, rotation, weight, italic, underline, strikeout),
      name, text, nullptr, module);
}

// The text goes into the wide slot, so characters outside the code page are kept. The unnamed int
// is accepted and ignored.
int prnTextTrueTypeUni(Driver& d, int x, int y, int height, const char16_t* face, int rotation,
                       int weight, int italic, int underline, int strikeout, const char* name,
                       const char16_t* text, int /*unused*/, int module) {
  return On_Text_TrueType(
      d, x, y, rendererArgs(height, 0, face, rotation, weight, italic, underline, strikeout), name,
      nullptr, text, module);
}

// Wide text with every renderer argument open to the caller. A reserved value other than 0 is
// refused by the renderer, not here.
int prnTextTrueTypeMvel(Driver& d, int x, int y, int height, int width, const char16_t* face,
                        int rotation, int weight, int italic, int underline, int strikeout,
                        int blackOnWhite, const char* name, const char16_t* text, int module,
                        int spacing, int reserved1, int reserved2) {
  return On_Text_TrueType(d, x, y,
                          rendererArgs(height, width, face, rotation, weight, italic, underline,
                                       strikeout, blackOnWhite, spacing, reserved1, reserved2),
                          name, nullptr, text, module);
}

// The box alone decides the printed size. Height and width still set the size at which the glyphs
// are drawn before stretching, and so how much detail there is to scale.
int prnTextTrueTypeMvel2(Driver& d, int x0, int y0, int x1, int y1, int height, int width,
                         const char16_t* face, int rotation, int weight, int italic, int underline,
                         int strikeout, int blackOnWhite, const char* name, const char16_t* text,
                         int module, int spacing, int reserved1, int reserved2) {
  return On_Text_TrueType_Box(d, x0, y0, x1, y1,
                              rendererArgs(height, width, face, rotation, weight, italic, underline,
                                           strikeout, blackOnWhite, spacing, reserved1, reserved2),
                              name, nullptr, text, module);
}

}  // namespace kova::fonts
