#include "graphics/image_picture.h"

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/text.h"
#include "graphics/bmp_reader.h"
#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/dither.h"
#include "graphics/download.h"
#include "graphics/exif.h"
#include "graphics/graphics_state.h"
#include "graphics/jpeg_reader.h"
#include "graphics/key_board.h"
#include "graphics/pcx.h"
#include "graphics/picture_file.h"
#include "graphics/picture_scale.h"
#include "graphics/png_reader.h"
#include "graphics/workers.h"
#include "platform/jpeg_library.h"
#include "platform/png_library.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

constexpr int kLastDither = 3;
// A canvas pixel is 4 bytes: a decoder may take as much as the largest canvas would.
constexpr uint64_t kCanvasPixelBytes = 4;

uint32_t roundUp8(uint32_t v) {
  return (v + 7) & ~7u;
}

bool isBmpFormat(char format) {
  return format == 'B' || format == 'b';
}

bool isBmp(const uint8_t* bytes, size_t size) {
  return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

// The size to scale to, as stored: the size wanted as shown (0 x 0 the picture's own, one
// side 0 in the picture's proportions), its sides swapped when the orientation turns the
// picture. False when that picture would be larger than a canvas may be.
bool storedTarget(const PictureHeader& h, int width, int height, uint64_t canvasLimit,
                  uint32_t& toWidth, uint32_t& toHeight) {
  const bool swap = swapsSides(h.orientation);
  const uint64_t shownW = swap ? h.height : h.width, shownH = swap ? h.width : h.height;
  uint64_t w = static_cast<uint64_t>(width), ht = static_cast<uint64_t>(height);
  if (width == 0 && height == 0) {
    w = shownW;
    ht = shownH;
  } else if (height == 0) {
    ht = std::max<uint64_t>(1, (shownH * w + shownW / 2) / shownW);
  } else if (width == 0) {
    w = std::max<uint64_t>(1, (shownW * ht + shownH / 2) / shownH);
  }
  if (w > kMaxPictureSide || ht > kMaxPictureSide ||
      roundUp8(static_cast<uint32_t>(w)) * ht > canvasLimit)
    return false;
  toWidth = static_cast<uint32_t>(swap ? ht : w);
  toHeight = static_cast<uint32_t>(swap ? w : ht);
  return true;
}

int readFailure(Driver& d, ReadResult r) {
  switch (r) {
    case ReadResult::Ok:
      return 0;
    case ReadResult::Header:
      return d.fail(err::kBmpFileHeader, caption::kReadImageFile);
    case ReadResult::Data:
      return d.fail(err::kBmpRows, caption::kReadImageFile);
    case ReadResult::TooLarge:
      return d.fail(err::kBmpMemory, caption::kReadImageFile);
    case ReadResult::Unsupported:
      break;
  }
  return d.fail(err::kPictureFormat, caption::kReadImageFile);
}

// What the readers share: the bytes, the picture's limits and the size wanted.
struct Request {
  const uint8_t* bytes;
  size_t size;
  ReadLimits limits;
  uint64_t canvasLimit;
  uint64_t threadedPixels;  // below this many pixels, decoded on the caller's thread
  unsigned threads;         // the threads a picture may take beside the caller's
  int width, height;
  Reduction reduction;
  KeyKind kind() const { return keyKindOf(reduction); }
};

// Takes the decoded rows, scales them to the picture as stored and, when that is also the
// picture as shown, reduces each row of it as soon as it is complete.
class ScaleAndReduce final : public KeySink {
 public:
  ScaleAndReduce(uint32_t fromWidth, uint32_t fromHeight, KeyPicture& stored, Reducer* reducer)
      : scaler_(fromWidth, fromHeight, stored), stored_(stored), reducer_(reducer) {}
  void row(const uint16_t* keys) noexcept override {
    scaler_.row(keys);
    if (!reducer_) return;
    for (; reduced_ < scaler_.rowsDone(); ++reduced_) reducer_->row(stored_.row(reduced_));
  }

 private:
  AreaScaler scaler_;
  KeyPicture& stored_;
  Reducer* reducer_;
  uint32_t reduced_ = 0;
};

// The decoded rows wait on a board of keys, two bytes a pixel: larger pictures are decoded on
// the caller's thread, which needs no more than a few rows of them at a time.
constexpr uint64_t kMostBoardPixels = uint64_t{1} << 25;

// The runs of rows of a picture's decoders. One decoder on a thread of its own while the
// caller's thread scales and reduces; for a large JPEG picture in one scan, where reading the
// entropy coded data is most of the work, a second one that reads through the data of the
// rows above its own (without transforming them) and decodes the last fifth: the picture is
// then ready about when its data has been read once.
template <typename Reader>
std::vector<uint32_t> decoderRuns(const Reader& reader, const Request& q) {
  const uint32_t h = reader.height();
  const uint64_t pixels = uint64_t{reader.width()} * h;
  if (pixels < q.threadedPixels || pixels > kMostBoardPixels || q.threads == 0) return {};
  if constexpr (std::is_same_v<Reader, JpegReader>) {
    if (q.threads >= 2 && !reader.progressive()) return {h - h / 5, h};
  }
  return {h};
}

// The second decoder of a JPEG picture: the same steps as the first one's, then its run. It
// runs on a thread of its own, where nothing may be thrown.
ReadResult decodeRun(const Request& q, const JpegReader& first, KeyBoard& board,
                     size_t run) noexcept {
  try {
    JpegReader reader(first.library(), q.bytes, q.size);
    if (ReadResult r = reader.readHeader(q.limits); r != ReadResult::Ok) return r;
    if (ReadResult r = reader.start(q.kind(), first.minWidth(), first.minHeight());
        r != ReadResult::Ok)
      return r;
    if (reader.width() != first.width() || reader.height() != first.height())
      return ReadResult::Data;
    return reader.readRows(board.sink(run), board.first(run), board.end(run));
  } catch (const std::bad_alloc&) {
    return ReadResult::TooLarge;
  }
}

template <typename Reader>
ReadResult decodeInto(Reader& reader, const Request& q, KeySink& sink) {
  const std::vector<uint32_t> ends = decoderRuns(reader, q);
  if (ends.empty()) return reader.readRows(sink);
  KeyBoard board(reader.width(), reader.height(), ends);
  Workers workers;
  if constexpr (std::is_same_v<Reader, JpegReader>) {
    workers.start([&] { board.finish(0, reader.readRows(board.sink(0), 0, board.end(0))); });
    for (size_t run = 1; run < board.runs(); ++run)
      workers.start([&, run] { board.finish(run, decodeRun(q, reader, board, run)); });
  } else {
    workers.start([&] { board.finish(0, reader.readRows(board.sink(0))); });
  }
  uint32_t y = 0;
  for (; y < reader.height(); ++y) {
    const uint16_t* keys = board.take(y);
    if (!keys) break;
    sink.row(keys);
  }
  workers.join();
  if (ReadResult r = board.result(); r != ReadResult::Ok) return r;
  // A decoder that ended early without saying why: the picture is not whole.
  return y == reader.height() ? ReadResult::Ok : ReadResult::Data;
}

// Reads a picture with a PNG or JPEG reader, scales it to the size wanted, turns it for showing
// and reduces it.
template <typename Reader>
ReadResult readReduced(Reader& reader, const Request& q, Picture& out) {
  if (ReadResult r = reader.readHeader(q.limits); r != ReadResult::Ok) return r;
  const PictureHeader& h = reader.header();
  KeyPicture stored;
  if (!storedTarget(h, q.width, q.height, q.canvasLimit, stored.width, stored.height))
    return ReadResult::TooLarge;
  if (ReadResult r = reader.start(q.kind(), stored.width, stored.height); r != ReadResult::Ok)
    return r;
  const bool asShown = h.orientation == 1;
  Picture picture;
  std::unique_ptr<Reducer> reducer;
  if (asShown) {
    picture.reset(static_cast<int>(roundUp8(stored.width)), static_cast<int>(stored.height));
    reducer = std::make_unique<Reducer>(q.reduction, stored.width, picture);
  }
  ScaleAndReduce sink(reader.width(), reader.height(), stored, reducer.get());
  if (ReadResult r = decodeInto(reader, q, sink); r != ReadResult::Ok) return r;
  if (asShown) {
    out = std::move(picture);
  } else {
    const KeyPicture shown = oriented(stored, h.orientation);
    out = reduced(shown, q.reduction, static_cast<int>(roundUp8(shown.width)));
  }
  return ReadResult::Ok;
}

// A BMP picture: the BMP reader's checks and codes, its rows converted as the canvas would.
int readBmpKeys(Driver& d, const uint8_t* bytes, size_t size, const Request& q, KeyPicture& out) {
  BmpPicture picture;
  if (int rc = readBmp(d, bytes, size, picture)) return rc;
  const Dib& dib = picture.dib;
  PictureHeader h;
  h.width = static_cast<uint32_t>(dib.width);
  h.height = static_cast<uint32_t>(dib.height);
  KeyPicture& stored = out;
  if (!storedTarget(h, q.width, q.height, q.canvasLimit, stored.width, stored.height))
    return d.fail(err::kBmpMemory, caption::kReadBmpFile);
  AreaScaler scaler(h.width, h.height, stored);
  std::vector<Colour> colours(h.width);
  std::vector<uint16_t> keys(h.width);
  for (int y = 0; y < dib.height; ++y) {
    convertRow(dib, y, colours.data(), dib.width);
    keysOfColours(colours.data(), h.width, q.kind(), keys.data());
    scaler.row(keys.data());
  }
  return 0;
}

}  // namespace

int On_DrawImageToPCX(Driver& d, const uint8_t* bytes, size_t size, int width, int height,
                      int dither) {
  if (int rc = ensureContext(d)) return rc;
  const GraphicsState& g = graphics::state(d);
  const uint64_t limit = g.canvas_pixel_limit;
  const Request q{bytes,
                  size,
                  {limit, limit * kCanvasPixelBytes},
                  limit,
                  g.threaded_pixels,
                  g.picture_threads,
                  width,
                  height,
                  static_cast<Reduction>(dither)};
  try {
    Picture picture;
    if (isPng(bytes, size)) {
      const platform::Png* png = d.libraries.get<platform::Png>();
      if (!png) return d.failNoLibrary(platform::Png::kName, caption::kReadImageFile);
      PngReader reader(*png, bytes, size);
      if (int rc = readFailure(d, readReduced(reader, q, picture))) return rc;
    } else if (isJpeg(bytes, size)) {
      const platform::Jpeg* jpeg = d.libraries.get<platform::Jpeg>();
      if (!jpeg) return d.failNoLibrary(platform::Jpeg::kName, caption::kReadImageFile);
      JpegReader reader(*jpeg, bytes, size);
      if (int rc = readFailure(d, readReduced(reader, q, picture))) return rc;
    } else if (isBmp(bytes, size)) {
      KeyPicture keys;
      if (int rc = readBmpKeys(d, bytes, size, q, keys)) return rc;
      picture = reduced(keys, q.reduction, static_cast<int>(roundUp8(keys.width)));
    } else {
      return readFailure(d, ReadResult::Unsupported);
    }
    MonoImage img = MonoImage::of(picture);
    return encodeReadBack(d, img);
  } catch (const std::bad_alloc&) {
    return d.fail(err::kBmpMemory, caption::kReadImageFile);
  }
}

namespace {

bool sizeValid(int v) {
  return inRange(v, 0, kMaxPictureSide);
}

}  // namespace

int getGraphicImage(Driver& d, int x, int y, int module, char format, const char16_t* path,
                    int width, int height, int dither) {
  if (int rc = Checks(d, caption::kGetGraphicImage)
                   .open()
                   .that(fitsDigits(x, 4) && fitsDigits(y, 4), err::kColorBmpVariable)
                   .text(path, err::kColorBmpVariable)
                   .that(module == 1 || module == 2, err::kColorBmpVariable)
                   .that(sizeValid(width) && sizeValid(height), err::kColorBmpVariable)
                   .that(inRange(dither, 0, kLastDither), err::kColorBmpVariable)
                   .result())
    return rc;
  PictureFile file;
  if (!file.open(platform::utf16ToUtf8(platform::view16(path))))
    return d.fail(err::kBmpOpen, caption::kReadImageFile);
  const std::string name = bmpGraphicName(toAnsi(d, platform::view16(path)));
  if (int rc = On_DrawImageToPCX(d, file.data(), file.size(), width, height, dither)) return rc;
  if (!isBmpFormat(format))
    return d.fail(err::kColorBmpFormat, caption::kGetGraphicImage, MessageStyle::Stop);
  return downloadAndPlace(d, moduleLetter(module), kPcxFormat, name, d.graph_buf.view(), x, y,
                          caption::kGetGraphicImage);
}

int getGraphicImageMem(Driver& d, int x, int y, int module, char format, const char* name,
                       const uint8_t* bytes, size_t length, int width, int height, int dither) {
  if (int rc = Checks(d, caption::kGetGraphicImageMem)
                   .open()
                   .that(fitsDigits(x, 4) && fitsDigits(y, 4), err::kColorBmpMemVariable)
                   .that(name != nullptr && *name != 0, err::kColorBmpMemVariable)
                   .that(module == 1 || module == 2, err::kColorBmpMemVariable)
                   .that(bytes != nullptr, err::kColorBmpMemVariable)
                   .that(sizeValid(width) && sizeValid(height), err::kColorBmpMemVariable)
                   .that(inRange(dither, 0, kLastDither), err::kColorBmpMemVariable)
                   .result())
    return rc;
  if (int rc = On_DrawImageToPCX(d, bytes, length, width, height, dither)) return rc;
  if (!isBmpFormat(format))
    return d.fail(err::kColorBmpMemFormat, caption::kGetGraphicImageMem, MessageStyle::Stop);
  return downloadAndPlace(d, moduleLetter(module), kPcxFormat, name, d.graph_buf.view(), x, y,
                          caption::kGetGraphicImageMem);
}

}  // namespace kova::graphics
