// Graphics figures, each beside its peer in the same run:
//  - a 2400 x 3600 24-bit BMP file turned into a graphic download (read, reduce to black and
//    white, encode as PCX, append) against Pillow's open, convert to 1 bit without dithering
//    and save as PCX of the same file (need 8 times faster);
//  - a 2400 x 3600 photo as a JPEG file scaled to 800 x 1200 dots, reduced by Floyd-Steinberg
//    and downloaded (K_Get_Graphic_Image), against Pillow's open, resize with its box filter,
//    convert to 1 bit with Floyd-Steinberg and save as PCX (need 3 times faster);
//  - On_PackPCXRow over a 1 MiB 1-bit picture against memcpy of the same bytes.
// The ratios are printed after the benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/connection.h"
#include "core/driver.h"
#include "graphics/canvas.h"
#include "graphics/colour_bmp.h"
#include "graphics/image_picture.h"
#include "graphics/pcx.h"
#include "support/recording_port.h"

namespace {

using namespace kova;

std::string g_bmp = "/tmp/kova-bench-2400x3600.bmp";
std::string g_photo = "/tmp/kova-bench-2400x3600.jpg";
constexpr int kPhotoWidth = 800, kPhotoHeight = 1200;
std::string g_script;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

void BM_BmpFileToDownload(benchmark::State& state) {
  Driver d(std::make_shared<platform::RecordingOpener>(std::make_shared<platform::Recording>()));
  core::createPrn(d, 0, u"bench");
  const std::u16string path(g_bmp.begin(), g_bmp.end());
  for (auto _ : state) {
    d.send_buf.clear();
    d.command_buf.clear();
    if (graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', path.c_str()) != 0) {
      state.SkipWithError("the BMP file could not be read");
      break;
    }
    benchmark::DoNotOptimize(d.send_buf.data());
  }
  state.counters["download_bytes"] = d.send_buf.len();
}

void BM_PillowBmpToPcx(benchmark::State& state) {
  for (auto _ : state) {
    const std::string out = run("/usr/bin/python3 " + g_script + " time " + g_bmp + " 5");
    const double seconds = std::atof(out.c_str());
    if (seconds <= 0) {
      state.SkipWithError("Pillow is not available to /usr/bin/python3");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_JpegPhotoToDownload(benchmark::State& state) {
  Driver d(std::make_shared<platform::RecordingOpener>(std::make_shared<platform::Recording>()));
  core::createPrn(d, 0, u"bench");
  const std::u16string path(g_photo.begin(), g_photo.end());
  for (auto _ : state) {
    d.send_buf.clear();
    d.command_buf.clear();
    if (graphics::getGraphicImage(d, 0, 0, 1, 'B', path.c_str(), kPhotoWidth, kPhotoHeight, 1) !=
        0) {
      state.SkipWithError("the JPEG file could not be read");
      break;
    }
    benchmark::DoNotOptimize(d.send_buf.data());
  }
  state.counters["download_bytes"] = d.send_buf.len();
}

void BM_PillowJpegPhotoToPcx(benchmark::State& state) {
  for (auto _ : state) {
    const std::string out =
        run("/usr/bin/python3 " + g_script + " time-photo " + g_photo + " " +
            std::to_string(kPhotoWidth) + " " + std::to_string(kPhotoHeight) + " 5");
    const double seconds = std::atof(out.c_str());
    if (seconds <= 0) {
      state.SkipWithError("Pillow is not available to /usr/bin/python3");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

// Three 1 MiB 1-bit pictures of 2048 x 4096 pixels: a label (a framed logo, a few lines of
// text-like strokes and a box, white elsewhere), a page full of text-like strokes, and a busy
// drawing of thirty ellipses and thirty strokes crossing every row.
enum Picture { kLabel, kTextPage, kDrawing };

void textLines(graphics::Canvas& c, int top, int lines, int chars) {
  for (int line = 0; line < lines; ++line) {
    const int y = top + line * 80;
    for (int ch = 0; ch < chars; ++ch) {
      const int x = 100 + ch * 60;
      c.line(x, y, x + 20, y + 40, 5);
      c.line(x + 20, y + 40, x + 40, y, 5);
    }
  }
}

MonoImage drawPicture(Picture which) {
  graphics::Canvas c(graphics::Context{}, 2048, 4096);
  c.fill(graphics::kWhite);
  switch (which) {
    case kLabel:
      for (int w = 0; w < 8; ++w) c.line(20 + w, 20, 20 + w, 4075, 1);
      c.ellipse(100, 100, 700, 500, 12, false);
      c.ellipse(250, 200, 550, 400, 1, true);
      textLines(c, 700, 6, 20);
      c.ellipse(1200, 2000, 1900, 2550, 30, false);
      break;
    case kTextPage:
      c.ellipse(100, 100, 700, 500, 12, false);
      textLines(c, 700, 40, 28);
      break;
    case kDrawing:
      for (int k = 0; k < 30; ++k) {
        c.ellipse(k * 40, k * 120, k * 40 + 900, k * 120 + 600, 1 + k % 9, k % 7 == 0);
        c.line(0, k * 130, 2047, 4095 - k * 130, 1 + k % 5);
      }
      break;
  }
  return c.readBack();
}

const MonoImage& picture(int which) {
  static MonoImage pictures[] = {drawPicture(kLabel), drawPicture(kTextPage),
                                 drawPicture(kDrawing)};
  return pictures[which];
}

void BM_PackPCXRow(benchmark::State& state) {
  const auto& img = picture(static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(2 * img.stride);
  for (auto _ : state) {
    uint64_t total = 0;
    for (int y = 0; y < img.height; ++y)
      total += graphics::On_PackPCXRow(img.rows.data() + static_cast<size_t>(y) * img.stride,
                                       img.stride, out.data());
    benchmark::DoNotOptimize(total);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * img.rows.size());
}

void BM_Memcpy(benchmark::State& state) {
  const auto& img = picture(kLabel);
  std::vector<uint8_t> out(img.rows.size());
  for (auto _ : state) {
    std::memcpy(out.data(), img.rows.data(), img.rows.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * img.rows.size());
}

BENCHMARK(BM_BmpFileToDownload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PillowBmpToPcx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegPhotoToDownload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PillowJpegPhotoToPcx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// The packer and memcpy take well under a millisecond a picture, so a pause of the machine
// weighs on a single run: each is run kRepetitions times, in an order interleaved with the
// other, and the fastest run of each side gives the ratio.
constexpr int kRepetitions = 9;
BENCHMARK(BM_PackPCXRow)
    ->ArgName("picture")
    ->Arg(kLabel)
    ->Arg(kTextPage)
    ->Arg(kDrawing)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

// Keeps the time of the fastest run of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.error_occurred || r.run_type == Run::RT_Aggregate) continue;
      const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
      const auto [at, added] = seconds.emplace(r.benchmark_name(), t);
      if (!added) at->second = std::min(at->second, t);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  g_script = std::string(KOVA_BENCH_DIR) + "/pil_bench.py";
  if (run("/usr/bin/python3 " + g_script + " make " + g_bmp + " && /usr/bin/python3 " + g_script +
          " make-photo " + g_photo + " && echo ok")
          .find("ok") == std::string::npos) {
    std::fprintf(stderr, "bench_graphics: /usr/bin/python3 with Pillow is needed\n");
    return 1;
  }
  // Repetitions interleaved across the benchmarks unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  const auto get = [&](const char* prefix) {
    for (const auto& [name, t] : s)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0.0;
  };
  const double ours = get("BM_BmpFileToDownload"), pil = get("BM_PillowBmpToPcx");
  if (ours > 0 && pil > 0)
    std::printf(
        "BMP 2400x3600 24-bit to download: %.2f ms, Pillow %.2f ms: %.2fx faster (need 8x)\n",
        ours * 1e3, pil * 1e3, pil / ours);
  const double photo = get("BM_JpegPhotoToDownload"), pilPhoto = get("BM_PillowJpegPhotoToPcx");
  if (photo > 0 && pilPhoto > 0)
    std::printf(
        "JPEG photo 2400x3600 to 800x1200 dots, Floyd-Steinberg, to download: %.2f ms, Pillow "
        "%.2f ms: %.2fx faster (need 3x)\n",
        photo * 1e3, pilPhoto * 1e3, pilPhoto / photo);
  const double copy = get("BM_Memcpy");
  const char* names[] = {"a label", "a page of text", "a busy drawing"};
  for (int p = kLabel; p <= kDrawing; ++p) {
    const double pack = get(("BM_PackPCXRow/picture:" + std::to_string(p)).c_str());
    if (pack > 0 && copy > 0)
      std::printf(
          "On_PackPCXRow over 1 MiB, %s: %.1f us, memcpy %.1f us (fastest of %d runs each): "
          "%.2f of memcpy's speed (need 0.25)\n",
          names[p], pack * 1e6, copy * 1e6, kRepetitions, copy / pack);
  }
  std::remove(g_bmp.c_str());
  std::remove(g_photo.c_str());
  return 0;
}
