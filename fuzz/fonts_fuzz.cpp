// The text renderer and the soft-font builder with arbitrary arguments and text: nothing may
// crash, and every image must be as large as its header says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/connection.h"
#include "fonts/soft_font.h"
#include "fonts/text_render.h"
#include "support/recording_port.h"

namespace {

const char16_t* const kFaces[] = {
    u"DejaVu Sans",      u"Liberation Serif",
    u"DejaVu Sans Mono", u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    u"No Such Family",   u"",
    u"/nonexistent.ttf", u"Arial"};

struct Reader {
  const uint8_t* p;
  size_t n;
  int byte() { return n ? (--n, *p++) : 0; }
  int signedByte() { return static_cast<int8_t>(byte()); }
};

kova::Driver* driver = nullptr;

}  // namespace

// The driver lives for the run; it is deleted at exit so that the fontconfig configuration it
// holds is released (fontconfig's own blocks are not counted as leaks: fuzz/lsan.supp).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char dir[] = "/tmp/kova_fuzz_XXXXXX";
  if (mkdtemp(dir)) setenv("XDG_CACHE_HOME", dir, 1);
  driver = new kova::Driver(std::make_shared<kova::platform::RecordingOpener>(
      std::make_shared<kova::platform::Recording>()));
  kova::core::createPrn(*driver, 0, u"fuzz");
  std::atexit([] { delete driver; });
  // Every face looked up once, so that fontconfig has loaded what it keeps.
  for (const char16_t* face : kFaces) {
    kova::fonts::RendererArgs a;
    a.face = face;
    kova::MonoImage image;
    kova::fonts::On_FontToGraphicFile(*driver, u"x", a, image);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kova::Driver* d = driver;
  Reader r{data, size};
  kova::fonts::RendererArgs a;
  a.height = r.signedByte();
  a.width = r.byte() % 64 - 2;
  a.face = kFaces[r.byte() % 8];
  a.rotation = r.byte() % 6;
  a.weight = r.byte() * 4;
  const int flags = r.byte();
  a.italic = flags & 1;
  a.underline = (flags >> 1) & 1;
  a.strikeout = (flags >> 2) & 1;
  a.black_on_white = (flags >> 3) & 1;
  a.spacing = r.signedByte() % 40;
  a.reserved1 = (flags >> 7) & 1;
  KOVA_LOGFONTW f{};
  f.lfHeight = r.signedByte() / 4;
  f.lfWidth = r.byte() % 20;
  f.lfWeight = r.byte() * 4;
  f.lfItalic = static_cast<uint8_t>((flags >> 4) & 1);
  f.lfUnderline = static_cast<uint8_t>((flags >> 5) & 1);
  f.lfStrikeOut = static_cast<uint8_t>((flags >> 6) & 1);
  std::u16string face(kFaces[r.byte() % 8]);
  face.resize(std::min<size_t>(face.size(), 31));
  face.copy(f.lfFaceName, 31);
  std::u16string text;
  while (r.n >= 2 && text.size() < 60) text += static_cast<char16_t>(r.byte() | (r.byte() << 8));

  kova::MonoImage image;
  if (kova::fonts::On_FontToGraphicFile(*d, text, a, image) == 0) {
    if (image.rows.size() != static_cast<size_t>(image.height) * image.stride || image.width < 1 ||
        image.stride % 4 != 0 || image.stride * 8 < static_cast<uint32_t>(image.width))
      std::abort();
  }
  kova::fonts::makeSoftFont(*d, 0, 0, 1, 100, 1, 1, 203, f, text.c_str(), 1);
  d->send_buf.clear();
  d->graph_buf.clear();
  d->command_buf.clear();
  return 0;
}
