// Rendered text against Debian's python3-pil on the same font file and size:
// (a) a soft font of the 94 printable ASCII glyphs at 300 dpi and 12 points (51 dots per em),
//     against PIL drawing the same 94 glyphs one by one, each into its own 1-bit image cut to
//     its ink;
// (b) one line of 40 characters at 64 dots (the renderer, with its file), against PIL drawing
//     the same text and converting it to 1 bit;
// (c) the same line through K_Prn_Text_TrueType_Uni with picture saving off (so that no file is
//     written): rendered, encoded as PCX, downloaded and placed, against the same PIL figure,
//     which it must beat ten times.
// Our side keeps drawn glyphs in the driver's glyph cache; the "Cold" runs empty it every
// time. PIL's side is timed by PIL itself in its own loop, in one python run before the benchmarks;
// both sides must be at least twice as fast for us.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/connection.h"
#include "fonts/fonts_state.h"
#include "fonts/soft_font.h"
#include "fonts/text_render.h"
#include "fonts/truetype_text.h"
#include "graphics/pcx.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"
#include "ratio.h"
#include "support/escape.h"

namespace kova {
namespace {

constexpr char16_t kFamily[] = u"Liberation Sans";
constexpr char16_t kLine[] = u"The quick brown fox jumps over a lazy dog";  // 40 characters + 1
constexpr int kSoftFontPpem = 51;                                           // -17 x 300 / 100
constexpr int kLinePpem = 64;

// The file fontconfig gives for the family: PIL is handed the same file.
std::string fontFile() {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans"));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcChar8* file = nullptr;
  std::string out;
  if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
    out = reinterpret_cast<const char*>(file);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return out;
}

struct PilTimes {
  double glyphs = 0;  // seconds for the 94 glyphs
  double line = 0;    // seconds for the line
};

// PIL's side: each task repeated for at least half a second, the time per repetition printed.
const PilTimes& pilTimes() {
  static const PilTimes times = [] {
    PilTimes t;
    const std::string script = R"(
import sys, time
from PIL import Image, ImageDraw, ImageFont
path, glyph_size, line_size, line = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def glyphs():
    font = ImageFont.truetype(path, glyph_size)
    out = []
    for code in range(33, 127):
        ch = chr(code)
        l, t, r, b = font.getbbox(ch)
        im = Image.new('1', (max(1, r), max(1, b)), 0)
        ImageDraw.Draw(im).text((0, 0), ch, font=font, fill=1)
        box = im.getbbox()
        out.append(im.crop(box).tobytes() if box else b'')
    return out
line_font = ImageFont.truetype(path, line_size)
def text_line():
    l, t, r, b = line_font.getbbox(line)
    im = Image.new('L', (r, b), 255)
    ImageDraw.Draw(im).text((0, 0), line, font=line_font, fill=0)
    return im.convert('1', dither=Image.Dither.NONE).tobytes()
def per_run(fn):
    fn()
    n, start = 0, time.perf_counter()
    while True:
        fn(); n += 1
        spent = time.perf_counter() - start
        if spent > 0.5: return spent / n
print(per_run(glyphs), per_run(text_line))
)";
    // The script goes to a file of its own: the shell sees only its name and the arguments.
    char scriptPath[] = "/tmp/kova_pil_XXXXXX";
    const int fd = mkstemp(scriptPath);
    if (fd < 0 || write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
      return t;
    close(fd);
    const std::string cmd = std::string("/usr/bin/python3 ") + scriptPath + " '" + fontFile() +
                            "' " + std::to_string(kSoftFontPpem) + " " + std::to_string(kLinePpem) +
                            " '" + platform::utf16ToUtf8(kLine) + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      if (std::fscanf(p, "%lf %lf", &t.glyphs, &t.line) != 2) t = {};
      pclose(p);
    }
    unlink(scriptPath);
    return t;
  }();
  return times;
}

// With `cold`, every run starts without the glyphs drawn by the runs before it.
void makeSoftFont94(benchmark::State& state, bool cold) {
  test::RecordingDriver t;
  core::createPrn(t.d, 0, u"bench");
  KOVA_LOGFONTW f{};
  f.lfHeight = -17;
  f.lfWeight = 400;
  std::u16string(kFamily).copy(f.lfFaceName, 31);
  for (auto _ : state) {
    if (fonts::makeSoftFont(t.d, 10, 10, 1, 100, 1, 1, 300, f, u"", 1) != 0) {
      state.SkipWithError("K_Make_SoftFont failed");
      break;
    }
    t.d.send_buf.clear();
    t.d.command_buf.clear();
    if (cold) fonts::state(t.d).glyphs.clear();
  }
}
void MakeSoftFont94(benchmark::State& state) {
  makeSoftFont94(state, false);
}
void MakeSoftFont94Cold(benchmark::State& state) {
  makeSoftFont94(state, true);
}
BENCHMARK(MakeSoftFont94)->Unit(benchmark::kMicrosecond);
BENCHMARK(MakeSoftFont94Cold)->Unit(benchmark::kMicrosecond);

void renderLine40(benchmark::State& state, bool cold) {
  Driver d;
  fonts::RendererArgs a;
  a.face = kFamily;
  a.height = -kLinePpem;
  MonoImage image;
  for (auto _ : state) {
    if (fonts::On_FontToGraphicFile(d, kLine, a, image) != 0) {
      state.SkipWithError("rendering failed");
      break;
    }
    benchmark::DoNotOptimize(image.rows.data());
    if (cold) fonts::state(d).glyphs.clear();
  }
}
void RenderLine40(benchmark::State& state) {
  renderLine40(state, false);
}
void RenderLine40Cold(benchmark::State& state) {
  renderLine40(state, true);
}
BENCHMARK(RenderLine40)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderLine40Cold)->Unit(benchmark::kMicrosecond);

// The whole export: the label's buffers are emptied after every call.
void PrnTextTrueTypeUni40(benchmark::State& state) {
  test::RecordingDriver t;
  core::createPrn(t.d, 0, u"bench");
  const uint32_t sent = t.d.send_buf.len();
  const uint32_t placed = t.d.command_buf.len();
  for (auto _ : state) {
    if (fonts::prnTextTrueTypeUni(t.d, 10, 10, -kLinePpem, kFamily, 1, 400, 0, 0, 0, "TT1", kLine,
                                  0, 1) != 0) {
      state.SkipWithError("K_Prn_Text_TrueType_Uni failed");
      break;
    }
    benchmark::DoNotOptimize(t.d.send_buf.data());
    t.d.send_buf.rollback(sent);
    t.d.command_buf.truncate(placed);
  }
}
BENCHMARK(PrnTextTrueTypeUni40)->Unit(benchmark::kMicrosecond);

// For information: what replacing the file would cost (as it did on every call before the file
// was kept only while picture saving is on), for a picture of the line's size.
void ReplaceRenderedTextFile(benchmark::State& state) {
  Driver d;
  fonts::RendererArgs a;
  a.face = kFamily;
  a.height = -kLinePpem;
  MonoImage image;
  if (fonts::On_FontToGraphicFile(d, kLine, a, image) != 0) {
    state.SkipWithError("rendering failed");
    return;
  }
  const std::string bytes = graphics::monoBmpFile(image);
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::writeUserFileAtomically(fonts::kRenderedTextFile, bytes));
}
BENCHMARK(ReplaceRenderedTextFile)->Unit(benchmark::kMicrosecond);

void PilGlyphs94(benchmark::State& state) {
  const double seconds = pilTimes().glyphs;
  if (seconds <= 0) state.SkipWithError("python3-pil did not run");
  for (auto _ : state) state.SetIterationTime(seconds);
}
BENCHMARK(PilGlyphs94)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void PilLine40(benchmark::State& state) {
  const double seconds = pilTimes().line;
  if (seconds <= 0) state.SkipWithError("python3-pil did not run");
  for (auto _ : state) state.SetIterationTime(seconds);
}
BENCHMARK(PilLine40)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
  bench::addRatio("K_Make_SoftFont 94 glyphs / PIL 94 glyphs", "MakeSoftFont94",
                  "PilGlyphs94/iterations:1/manual_time", 0.5);
  bench::addRatio("40-character line at 64 dots / PIL line to 1 bit", "RenderLine40",
                  "PilLine40/iterations:1/manual_time", 0.5);
  bench::addRatio("K_Prn_Text_TrueType_Uni, 40 characters at 64 dots, encoded and downloaded / PIL",
                  "PrnTextTrueTypeUni40", "PilLine40/iterations:1/manual_time", 0.1);
  // For information, the same without the glyph cache (every glyph hinted and rasterised
  // again): the line then spends most of its time in FreeType, so it is only held to not
  // being slower than PIL.
  bench::addRatio("K_Make_SoftFont, glyphs not cached / PIL", "MakeSoftFont94Cold",
                  "PilGlyphs94/iterations:1/manual_time", 0.5);
  bench::addRatio("40-character line, glyphs not cached / PIL (informational)", "RenderLine40Cold",
                  "PilLine40/iterations:1/manual_time", 1.0);
  bench::addRatio("The file's replacement / K_Prn_Text_TrueType_Uni without it (informational)",
                  "ReplaceRenderedTextFile", "PrnTextTrueTypeUni40", 1e9);
  return true;
}();

}  // namespace
}  // namespace kova
