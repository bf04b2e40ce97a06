#include "graphics/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "graphics/dib.h"
#include "graphics/exif.h"
#include "platform/jpeg_library.h"
// After jpeglib.h (through the library's table), which it needs.
#include <jerror.h>

// libjpeg reports errors through its error manager, whose exit here is a long jump back to
// the setjmp of the call that started the work. The functions that set the jump point hold
// only plain values, and nothing between them and libjpeg's calls has a destructor: the jump
// skips no C++ object.

namespace kova::graphics {

namespace {

using platform::Jpeg;

// Progressive pictures of more scans than this are refused: each scan is a pass over the
// whole picture, and a few bytes make one.
constexpr int kMaxScans = 500;
// Nor may the scans take more work than this many passes over a picture of the pixel limit:
// a large picture gets fewer scans, though never fewer than a progressive picture has.
constexpr uint64_t kScanPasses = 32;
constexpr unsigned kExifMarker = JPEG_APP0 + 1;

struct Errors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

// Warnings (level -1) are damage the decoder would step over, such as data cut short, which
// it fills with grey: the picture fails instead. Trace messages are dropped.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) onError(cinfo);
}

void noOutput(j_common_ptr) {}

struct Progress {
  jpeg_progress_mgr mgr;
  int maxScans;
};

void onProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > reinterpret_cast<Progress*>(cinfo->progress)->maxScans) onError(cinfo);
}

bool headerGuarded(const Jpeg& lib, j_decompress_ptr cinfo, Errors* errors) {
  if (setjmp(errors->jump)) return false;
  return lib.jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
}

bool dimensionsGuarded(const Jpeg& lib, j_decompress_ptr cinfo, Errors* errors) {
  if (setjmp(errors->jump)) return false;
  lib.jpeg_calc_output_dimensions(cinfo);
  return true;
}

enum class Layout { Grey, Rgb, Cmyk };

struct Rows {
  const Jpeg* lib;
  j_decompress_ptr cinfo;
  Errors* errors;
  uint32_t first, end;  // the rows wanted
  uint8_t* samples;
  Layout layout;
  bool inverted;
  KeyKind kind;
  uint16_t* keys;
  KeySink* sink;
};

bool rowsGuarded(const Rows* r) {
  if (setjmp(r->errors->jump)) return false;
  const Jpeg& lib = *r->lib;
  j_decompress_ptr cinfo = r->cinfo;
  lib.jpeg_start_decompress(cinfo);
  const uint32_t width = cinfo->output_width;
  // Rows skipped are entropy decoded only: their data is still read, and checked, in full.
  if (r->first > 0 && lib.jpeg_skip_scanlines(cinfo, r->first) != r->first) return false;
  while (cinfo->output_scanline < r->end) {
    JSAMPROW row = r->samples;
    if (lib.jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    switch (r->layout) {
      case Layout::Grey:
        keysOfGrey(r->samples, width, r->kind, r->keys);
        break;
      case Layout::Rgb:
        keysOfRgb(r->samples, width, r->kind, r->keys);
        break;
      case Layout::Cmyk:
        keysOfCmyk(r->samples, width, r->inverted, r->kind, r->keys);
        break;
    }
    r->sink->row(r->keys);
  }
  if (cinfo->output_scanline < cinfo->output_height)
    lib.jpeg_abort_decompress(cinfo);
  else
    lib.jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

struct JpegReader::Decoder {
  const Jpeg& lib;
  jpeg_decompress_struct cinfo;
  Errors errors;
  Progress progress;
  bool created = false;
  bool ready = false;  // created, with the bytes as its source
  Layout layout = Layout::Rgb;

  explicit Decoder(const Jpeg& l) : lib(l) {
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = lib.jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onError;
    errors.mgr.emit_message = onMessage;
    errors.mgr.output_message = noOutput;
  }
  ~Decoder() {
    if (created) lib.jpeg_destroy_decompress(&cinfo);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
};

namespace {

bool createGuarded(JpegReader::Decoder* dec, const uint8_t* data, size_t size) {
  if (setjmp(dec->errors.jump)) return false;
  const Jpeg& lib = dec->lib;
  // What jpeg_create_decompress does.
  lib.jpeg_CreateDecompress(&dec->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  dec->created = true;
  lib.jpeg_mem_src(&dec->cinfo, data, static_cast<unsigned long>(size));
  lib.jpeg_save_markers(&dec->cinfo, kExifMarker, 0xFFFF);
  return true;
}

}  // namespace

bool isJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

JpegReader::JpegReader(const Jpeg& jpeg, const uint8_t* data, size_t size)
    : decoder_(new Decoder(jpeg)) {
  decoder_->ready = createGuarded(decoder_.get(), data, size);
}

JpegReader::~JpegReader() = default;

ReadResult JpegReader::readHeader(const ReadLimits& limits) {
  Decoder& dec = *decoder_;
  if (!dec.ready) return dec.created ? ReadResult::Header : ReadResult::TooLarge;
  jpeg_decompress_struct& cinfo = dec.cinfo;
  // Large pictures that the decoder keeps whole (progressive ones) may take this much.
  cinfo.mem->max_memory_to_use = static_cast<long>(limits.bytes);
  dec.progress.mgr.progress_monitor = onProgress;
  dec.progress.maxScans = kMaxScans;
  cinfo.progress = &dec.progress.mgr;
  if (!headerGuarded(dec.lib, &cinfo, &dec.errors)) return ReadResult::Header;
  header_.width = cinfo.image_width;
  header_.height = cinfo.image_height;
  const uint64_t pixels = uint64_t{header_.width} * header_.height;
  if (header_.width > kMaxPictureSide || header_.height > kMaxPictureSide || pixels > limits.pixels)
    return ReadResult::TooLarge;
  if (pixels > 0) {
    const uint64_t passes = std::min<uint64_t>(limits.pixels / pixels, kMaxScans);
    dec.progress.maxScans =
        static_cast<int>(std::clamp<uint64_t>(kScanPasses * passes, kScanPasses, kMaxScans));
  }
  // The first APP1 segment of Exif data (others may hold XMP).
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != kExifMarker || m->data_length < 6 || std::memcmp(m->data, "Exif", 4) != 0)
      continue;
    header_.orientation = exifSegmentOrientation(m->data, m->data_length);
    break;
  }
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
    case JCS_CMYK:
    case JCS_YCCK:
      return ReadResult::Ok;
    default:
      return ReadResult::Unsupported;
  }
}

ReadResult JpegReader::start(KeyKind kind, uint32_t minWidth, uint32_t minHeight) {
  Decoder& dec = *decoder_;
  jpeg_decompress_struct& cinfo = dec.cinfo;
  kind_ = kind;
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  const J_COLOR_SPACE source = cinfo.jpeg_color_space;
  if (source == JCS_CMYK || source == JCS_YCCK) {
    cinfo.out_color_space = JCS_CMYK;
    dec.layout = Layout::Cmyk;
  } else if (source == JCS_GRAYSCALE || (source == JCS_YCbCr && kind == KeyKind::Grey)) {
    // The luma of YCbCr is the grey value of the dithers: the colour planes are not decoded.
    cinfo.out_color_space = JCS_GRAYSCALE;
    dec.layout = Layout::Grey;
  } else {
    cinfo.out_color_space = JCS_RGB;
    dec.layout = Layout::Rgb;
  }
  // The smallest of the decoder's sizes n/8 that is not below the size wanted.
  unsigned eighths = 8;
  for (unsigned n = 1; n < 8; ++n) {
    const uint64_t w = (uint64_t{header_.width} * n + 7) / 8;
    const uint64_t h = (uint64_t{header_.height} * n + 7) / 8;
    if (w >= minWidth && h >= minHeight) {
      eighths = n;
      break;
    }
  }
  cinfo.scale_num = eighths;
  cinfo.scale_denom = 8;
  if (!dimensionsGuarded(dec.lib, &cinfo, &dec.errors)) return ReadResult::Header;
  width_ = cinfo.output_width;
  height_ = cinfo.output_height;
  try {
    samples_.resize(size_t{width_} * static_cast<size_t>(cinfo.out_color_components));
    keys_.resize(width_);
  } catch (const std::bad_alloc&) {
    return ReadResult::TooLarge;
  }
  return ReadResult::Ok;
}

const platform::Jpeg& JpegReader::library() const {
  return decoder_->lib;
}

bool JpegReader::progressive() const {
  return decoder_->cinfo.progressive_mode != 0;
}

ReadResult JpegReader::readRows(KeySink& sink) {
  return readRows(sink, 0, height_);
}

ReadResult JpegReader::readRows(KeySink& sink, uint32_t first, uint32_t end) {
  Decoder& dec = *decoder_;
  const Rows rows{&dec.lib,
                  &dec.cinfo,
                  &dec.errors,
                  first,
                  std::min(end, height_),
                  samples_.data(),
                  dec.layout,
                  dec.cinfo.saw_Adobe_marker != 0,
                  kind_,
                  keys_.data(),
                  &sink};
  if (rowsGuarded(&rows)) return ReadResult::Ok;
  const int code = dec.errors.mgr.msg_code;
  return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? ReadResult::TooLarge
                                                                     : ReadResult::Data;
}

}  // namespace kova::graphics
