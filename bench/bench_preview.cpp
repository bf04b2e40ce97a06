// Preview figures, each beside its peer in the same run: a 4 x 6 inch label of 20 records (text
// in three fonts, two linear barcodes, a QR Code, a box, a line and a 400 x 200 graphic
// download) read, drawn and written as a PNG, against libpng alone writing a PNG of the same
// picture; at 203 dpi (the bound) and at 300 dpi (reported beside it). A label of many field
// definitions and references against one of a quarter as many.
#include <benchmark/benchmark.h>
#include <png.h>

#include <string>
#include <vector>

#include "preview/preview.h"
#include "ratio.h"

namespace {

using namespace kova;

// A 400 x 200 PCX picture of stripes and a frame.
std::string pcx400x200() {
  std::string h(128, '\0');
  h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 1;
  h[8] = static_cast<char>(399 & 0xFF), h[9] = static_cast<char>(399 >> 8);
  h[10] = static_cast<char>(199), h[12] = 3, h[14] = 3, h[65] = 1, h[66] = 52, h[68] = 1;
  std::string rows;
  for (int y = 0; y < 200; ++y) {
    for (int i = 0; i < 52; ++i) {
      uint8_t b = 0xFF;  // white
      if (y < 4 || y >= 196 || i == 0 || i == 49)
        b = 0x00;
      else if ((y / 10 + i) % 3 == 0)
        b = 0x0F;
      if (b >= 0xC0) rows += '\xC1';
      rows += static_cast<char>(b);
    }
  }
  return h + rows;
}

std::string label() {
  std::string j = "\x02Q\r\n\x02xAGPIC\r\n\x02IAPPIC\r" + pcx400x200();
  j += "\x02L\r\nH12\r\nD11\r\n";
  const char* lines[] = {"121100000200010Shipping label",
                         "141100000500010ACME Logistics",
                         "191101205800010Parcel 1 of 2",
                         "121100000800010From: Warehouse",
                         "121100001000010To: Customer",
                         "141100001200010Street 42",
                         "191101201400010Zip 12345",
                         "121100001600010Item 0001",
                         "121100001800010Item 0002",
                         "131100002000010Weight 4.2 kg",
                         "191101202200010Fragile",
                         "121100002400010Handle with care",
                         "1E3202000260002012345678",
                         "1a52100003200200CODE39",
                         "1W1D44000040002802,M8A,https://example.com/t/1",
                         "1X1100004800010b0380010000040004",
                         "1X1100004700010l03800003",
                         "1Y1100005700010PIC",
                         "141100005900200Thank you",
                         "121100000100300Order 7"};
  for (const char* l : lines) j += std::string(l) + "\r\n";
  return j + "^01\r\nQ0001\r\nE\r\n";
}

const std::string& job() {
  static const std::string j = label();
  return j;
}

void BM_PreviewLabel(benchmark::State& state) {
  preview::Profile p;
  p.dpi = static_cast<int>(state.range(0));
  preview::Printer printer(p);
  std::vector<uint8_t> png;
  size_t elements = 0;
  for (auto _ : state) {
    auto r = printer.feed(reinterpret_cast<const uint8_t*>(job().data()), job().size());
    printer.finish();
    if (r.labels.size() != 1 || !preview::encodePng(r.labels[0].picture, p.dpi, png)) {
      state.SkipWithError("the label was not drawn");
      break;
    }
    elements = r.labels[0].elements.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_PreviewLabel)->Arg(203)->Arg(300)->Unit(benchmark::kMillisecond);

void write(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void flush(png_structp) {}

// libpng alone: the same picture, the same format (1-bit grey, pHYs), rows already in PNG form.
bool libpngOnly(const std::vector<std::vector<uint8_t>>& rows, int w, int h, int dpi,
                std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  out.clear();
  png_set_write_fn(png, &out, write, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (const auto& r : rows) png_write_row(png, r.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

void BM_LibpngAlone(benchmark::State& state) {
  preview::Profile p;
  p.dpi = static_cast<int>(state.range(0));
  preview::Printer printer(p);
  auto r = printer.feed(reinterpret_cast<const uint8_t*>(job().data()), job().size());
  if (r.labels.size() != 1) {
    state.SkipWithError("the label was not drawn");
    return;
  }
  const Picture& pic = r.labels[0].picture;
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(pic.height));
  for (int y = 0; y < pic.height; ++y)
    for (int i = 0; i < pic.stride; ++i)
      rows[static_cast<size_t>(y)].push_back(static_cast<uint8_t>(~pic.rowBits(y)[i]));
  std::vector<uint8_t> out;
  for (auto _ : state) {
    libpngOnly(rows, pic.width, pic.height, p.dpi, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["png_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_LibpngAlone)->Arg(203)->Arg(300)->Unit(benchmark::kMillisecond);

// A label of n field definitions and n references that none of them answers, each reference
// a record of its own: the time grows with n, not with n times n.
std::string fieldsJob(int n) {
  std::string j = "\x02L\r\nD11\r\n";
  for (int i = 0; i < n; ++i) j += "\"b" + std::to_string(i) + "\"\r\n";
  for (int i = 0; i < n; ++i) j += "121100000200010@a\r\n";
  return j + "^01\r\nQ0001\r\nE\r\n";
}

void BM_FieldReferences(benchmark::State& state) {
  const std::string j = fieldsJob(static_cast<int>(state.range(0)));
  preview::Printer printer;
  for (auto _ : state) {
    auto r = printer.feed(reinterpret_cast<const uint8_t*>(j.data()), j.size());
    printer.finish();
    if (r.labels.size() != 1) {
      state.SkipWithError("the label was not drawn");
      break;
    }
    benchmark::DoNotOptimize(r.labels[0].picture.bits.data());
  }
}
BENCHMARK(BM_FieldReferences)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  bench::addRatio("4 x 6 label at 203 dpi: read, draw, PNG / libpng alone", "BM_PreviewLabel/203",
                  "BM_LibpngAlone/203", 3.0);
  bench::addRatio("the same at 300 dpi (reported beside it)", "BM_PreviewLabel/300",
                  "BM_LibpngAlone/300", 1e9);
  bench::addRatio("20000 field definitions and references / 5000 (4 when in proportion)",
                  "BM_FieldReferences/20000", "BM_FieldReferences/5000", 6.0);
  return true;
}();

}  // namespace
