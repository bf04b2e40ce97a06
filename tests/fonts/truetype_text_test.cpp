// TrueType text as graphics: whole jobs with the download and the placement record, the box
// stretch, rotations and text forms through the exports, refusals, and two pictures in one
// label. The downloaded PCX images are decoded by Pillow.
#include "fonts/truetype_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/checks.h"
#include "kova/kova.h"
#include "platform/unicode.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"

namespace kova::test {
namespace {

constexpr char16_t kFace[] = u"DejaVu Sans";
constexpr wchar_t kWideFace[] = L"DejaVu Sans";

// Points the per-user folder at a fresh temporary folder for the life of the object.
struct CacheHome {
  TempDir dir;
  std::string saved;
  bool had = false;
  CacheHome() {
    if (const char* old = std::getenv("XDG_CACHE_HOME")) saved = old, had = true;
    setenv("XDG_CACHE_HOME", dir.path.c_str(), 1);
  }
  ~CacheHome() {
    if (had)
      setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }
};

uint16_t word(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The length of the PCX image that starts at `at`: its header, then run-length pairs until
// lines x bytes per line are decoded.
size_t pcxLength(const std::string& b, size_t at) {
  const size_t lines = word(b, at + 10) - word(b, at + 6) + 1u;
  const size_t total = lines * word(b, at + 66);
  size_t i = at + 128, decoded = 0;
  while (decoded < total && i < b.size()) {
    const auto c = static_cast<uint8_t>(b[i]);
    if ((c & 0xC0) == 0xC0) {
      decoded += c & 0x3F;
      i += 2;
    } else {
      decoded += 1;
      i += 1;
    }
  }
  return i - at;
}

// A download found in a job: the announce line's module letter and name, and the image.
struct Download {
  char module = 0;
  std::string name;
  std::string pcx;
};

std::vector<Download> downloads(const std::string& job) {
  std::vector<Download> out;
  for (size_t at = job.find("\x02I"); at != std::string::npos; at = job.find("\x02I", at + 1)) {
    const size_t cr = job.find('\r', at);
    if (cr == std::string::npos || job[at + 3] != 'P') continue;
    Download d;
    d.module = job[at + 2];
    d.name = job.substr(at + 4, cr - at - 4);
    d.pcx = job.substr(cr + 1, pcxLength(job, cr + 1));
    out.push_back(d);
    at = cr + d.pcx.size();
  }
  return out;
}

// The images decoded by Pillow, in order. Pillow takes the bytes of a line from the width
// (raised to an even number) instead of the header, so each file it reads has its x max
// widened to cover all bytes of a line; the decoded rows are cut back to the image's width.
std::vector<DecodedPicture> decodeAll(const std::vector<std::string>& images) {
  TempDir dir;
  std::vector<std::string> paths;
  for (size_t i = 0; i < images.size(); ++i) {
    std::string widened = images[i];
    const unsigned xmax = 8u * word(widened, 66) - 1;
    widened[8] = static_cast<char>(xmax & 0xFF);
    widened[9] = static_cast<char>(xmax >> 8);
    paths.push_back(dir.file("image" + std::to_string(i) + ".pcx"));
    writeFile(paths.back(), widened);
  }
  std::vector<DecodedPicture> out = pilDecode(paths);
  for (size_t i = 0; i < out.size() && i < images.size(); ++i) {
    out[i].width = word(images[i], 8) - word(images[i], 4) + 1;
    for (std::string& row : out[i].rows) row.resize(static_cast<size_t>(out[i].width));
  }
  return out;
}

using Rows = std::vector<std::string>;

// The font file that fontconfig gives for the family of kFace.
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kDejaVuSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The slant of an italic: a slanted face of the family or the upright one sheared by FreeType,
// both about 0.2 (11 or 12 degrees).
constexpr double kLeastSlant = 0.12, kMostSlant = 0.3;

// A line of plain text as Pillow draws it with the font file, in 1 bit at `ppem` pixels an em,
// each character at its advance plus `spacing`, in the cell of the font's Windows ascent and
// descent (data/graphics/pil_check.py): the picture the renderer must give for that text.
struct Reference {
  int ascent = 0;
  Rows rows;
};
Reference pillowText(const std::u16string& text, int ppem, int spacing = 0,
                     const char* font = kDejaVuSans) {
  std::string hex;
  for (unsigned char c : platform::utf16ToUtf8(text)) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  std::istringstream in(runPilCheck("text " + std::string(font) + " " + std::to_string(ppem) + " " +
                                    std::to_string(spacing) + " " + hex));
  int w = 0, h = 0;
  Reference r;
  in >> w >> h >> r.ascent;
  r.rows.assign(static_cast<size_t>(std::max(h, 0)), "");
  for (std::string& row : r.rows) in >> row;
  return r;
}

int inkOf(const Rows& rows) {
  int ink = 0;
  for (const std::string& row : rows)
    ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  return ink;
}

// How far `ours` is from `theirs`: every pixel when the sizes differ; otherwise the pixels that
// differ, except that a pixel whose row in `theirs` has its colour one pixel to the left or
// right is forgiven while such pixels stay under a twentieth of the ink. Pillow places a glyph
// by the bearing of its outline, where FreeType's 1-bit picture of the hinted glyph can start
// one pixel further right (DejaVu Sans "v" at 13 pixels an em): that glyph then stands one
// pixel apart, and only its left and right edges differ.
int mismatches(const Rows& ours, const Rows& theirs) {
  const size_t h = theirs.size(), w = h ? theirs[0].size() : 0;
  if (ours.size() != h || (h && ours[0].size() != w))
    return static_cast<int>(std::max<size_t>(1, h * w));
  int unexplained = 0, shifted = 0;
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      const char c = ours[y][x];
      if (c == theirs[y][x]) continue;
      if ((x > 0 && theirs[y][x - 1] == c) || (x + 1 < w && theirs[y][x + 1] == c))
        ++shifted;
      else
        ++unexplained;
    }
  return shifted * 20 > inkOf(theirs) ? unexplained + shifted : unexplained;
}

// Text drawn with a line across: the rows where `ours` differs from `plain` are ink from end to
// end, one band of them, above the baseline (strike-out) or below it (underline); every other
// row is the plain text's.
void expectBand(const Rows& ours, const Reference& plain, bool below) {
  ASSERT_EQ(ours.size(), plain.rows.size());
  ASSERT_EQ(ours[0].size(), plain.rows[0].size());
  Rows rest = ours;
  int first = -1, last = -1;
  for (size_t y = 0; y < ours.size(); ++y) {
    if (ours[y] == plain.rows[y]) continue;
    EXPECT_EQ(ours[y], std::string(ours[y].size(), '#')) << "row " << y;
    if (first < 0) first = static_cast<int>(y);
    EXPECT_TRUE(last < 0 || last == static_cast<int>(y) - 1) << "row " << y << " after " << last;
    last = static_cast<int>(y);
    rest[y] = plain.rows[y];
  }
  ASSERT_GE(first, 0) << "no line drawn";
  if (below) {
    EXPECT_GE(first, plain.ascent);
  } else {
    EXPECT_LT(last, plain.ascent);
  }
  EXPECT_EQ(mismatches(rest, plain.rows), 0);
}

// The slant of `ours` against the upright `plain`: the shear k (0 to 0.4) that lays `plain` over
// `ours` with the fewest differing pixels, each row of `plain` moved right by k pixels for every
// pixel it stands above the baseline (and the whole picture by a few pixels, for ink that now
// reaches left of the pen).
double slant(const Rows& ours, const Reference& plain) {
  double best = 0;
  long fewest = -1;
  for (int step = 0; step <= 20; ++step) {
    const double k = step * 0.02;
    for (int dx = -4; dx <= 4; ++dx) {
      long differing = 0;
      for (size_t y = 0; y < ours.size(); ++y) {
        const long shift = dx + std::lround(k * (plain.ascent - static_cast<int>(y)));
        for (size_t x = 0; x < ours[y].size(); ++x) {
          const long px = static_cast<long>(x) - shift;
          const char theirs =
              y < plain.rows.size() && px >= 0 && px < static_cast<long>(plain.rows[y].size())
                  ? plain.rows[y][px]
                  : '.';
          differing += theirs != ours[y][x];
        }
      }
      if (fewest < 0 || differing < fewest) fewest = differing, best = k;
    }
  }
  return best;
}

fonts::RendererArgs renderer(int height, int rotation = 1) {
  fonts::RendererArgs a;
  a.height = height;
  a.face = kFace;
  a.rotation = rotation;
  return a;
}

class TrueTypeText : public LabelJob {
 protected:
  void SetUp() override {
    if (!havePil()) GTEST_SKIP() << "python3-pil is not installed";
    LabelJob::SetUp();
  }

  CacheHome cache;
};

TEST_F(TrueTypeText, BoxIsStretchedOntoItsCanvasAndPlacedAtItsCorner) {
  ASSERT_EQ(fonts::prnTextTrueTypeMvel2(d, 100, 50, 400, 130, -40, 0, kFace, 1, 400, 0, 0, 0, 1,
                                        "TT", u"Box", 1, 0, 0, 0),
            0);
  const std::string job = printedBytes();
  const std::vector<Download> all = downloads(job);
  ASSERT_EQ(all.size(), 1u);
  const std::string& pcx = all[0].pcx;
  EXPECT_EQ(word(pcx, 4), 0);    // x min
  EXPECT_EQ(word(pcx, 6), 0);    // y min
  EXPECT_EQ(word(pcx, 8), 299);  // x max
  EXPECT_EQ(word(pcx, 10), 79);  // y max
  EXPECT_EQ(word(pcx, 66), 40);  // bytes per line
  EXPECT_EQ(escaped(job), escaped("\x02Q\r\n"
                                  "\x02xAGTT\r\n"
                                  "\x02IAPTT\r" +
                                  pcx +
                                  "\x02L\r\n"
                                  "D11\r\n"
                                  "1Y1100000500100TT\r\n"
                                  "^01\r\nQ0001\r\nE\r\n"));

  // Enlarged in both directions, every pixel of the box repeats the picture's pixel under it.
  const Rows up = pillowText(u"Box", 40).rows;
  ASSERT_FALSE(up.empty());
  const int sw = static_cast<int>(up[0].size()), sh = static_cast<int>(up.size());
  ASSERT_LT(sw, 300);
  ASSERT_LT(sh, 80);
  const std::vector<DecodedPicture> decoded = decodeAll({pcx});
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_EQ(decoded[0].width, 300);
  ASSERT_EQ(decoded[0].height, 80);
  int mismatches = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 300; ++x)
      mismatches += decoded[0].rows[y][x] != up[y * sh / 80][x * sw / 300];
  EXPECT_EQ(mismatches, 0);
}

TEST_F(TrueTypeText, BoxShrinkingKeepsEveryStroke) {
  // A picture squeezed to a third of its width still has ink in every column band of the text.
  ASSERT_EQ(fonts::On_Text_TrueType_Box(d, 0, 0, 40, 10, renderer(-40), "S", nullptr, u"IIII", 2),
            0);
  const std::vector<Download> all = downloads(printedBytes());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].module, 'B');
  const std::vector<DecodedPicture> decoded = decodeAll({all[0].pcx});
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_EQ(decoded[0].width, 40);
  int inkColumns = 0;
  for (int x = 0; x < 40; ++x) {
    bool ink = false;
    for (const std::string& row : decoded[0].rows) ink |= row[x] == '#';
    inkColumns += ink;
  }
  EXPECT_GE(inkColumns, 4);
}

TEST_F(TrueTypeText, TwoCallsInOneLabelDownloadTheirOwnPictures) {
  ASSERT_EQ(fonts::prnTextTrueTypeUni(d, 10, 20, -32, kFace, 1, 400, 0, 0, 0, "T1", u"One", 0, 1),
            0);
  ASSERT_EQ(fonts::prnTextTrueTypeUni(d, 30, 40, -32, kFace, 1, 400, 0, 0, 0, "T2", u"Two", 0, 2),
            0);
  const std::string job = printedBytes();
  const std::vector<Download> all = downloads(job);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].module, 'A');
  EXPECT_EQ(all[0].name, "T1");
  EXPECT_EQ(all[1].module, 'B');
  EXPECT_EQ(all[1].name, "T2");
  EXPECT_NE(job.find("\x02L\r\nD11\r\n1Y1100000200010T1\r\n1Y1100000400030T2\r\n^01\r\n"),
            std::string::npos);
  const std::vector<DecodedPicture> decoded = decodeAll({all[0].pcx, all[1].pcx});
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(mismatches(decoded[0].rows, pillowText(u"One", 32).rows), 0);
  EXPECT_EQ(mismatches(decoded[1].rows, pillowText(u"Two", 32).rows), 0);
}

TEST_F(TrueTypeText, AnsiFormRendersTheCodePageText) {
  // U+0101 is not in Windows-1252 and becomes "?"; the euro sign and e acute are in it.
  struct Case {
    const char* what;
    int (*call)(Driver&, const char16_t*);
    const char16_t* text;
    const char16_t* looksLike;
  };
  const Case cases[] = {
      {"K_Prn_Text_TrueType",
       [](Driver& d, const char16_t* t) {
         return fonts::prnTextTrueType(d, 0, 0, -30, kFace, 1, 400, 0, 0, 0, "G", t, 1);
       },
       u"A\u0101B \u20AC\u00E9", u"A?B \u20AC\u00E9"},
      {"K_Prn_Text_TrueType_W",
       [](Driver& d, const char16_t* t) {
         return fonts::prnTextTrueTypeW(d, 0, 0, -30, 0, kFace, 1, 400, 0, 0, 0, "G", t, 1);
       },
       u"A\u0101B", u"A?B"},
      {"K_Prn_Text_TrueType_Uni",
       [](Driver& d, const char16_t* t) {
         return fonts::prnTextTrueTypeUni(d, 0, 0, -30, kFace, 1, 400, 0, 0, 0, "G", t, 0, 1);
       },
       u"A\u0101B", u"A\u0101B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.send_buf.clear();
    ASSERT_EQ(c.call(d, c.text), 0);
    const std::vector<Download> all = downloads(std::string(d.send_buf.view()));
    ASSERT_EQ(all.size(), 1u);
    const std::vector<DecodedPicture> decoded = decodeAll({all[0].pcx});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(mismatches(decoded[0].rows, pillowText(c.looksLike, 30).rows), 0);
  }
  // The two pictures of the U+0101 text differ, so the comparison above can tell them apart.
  EXPECT_GT(mismatches(pillowText(u"A\u0101B", 30).rows, pillowText(u"A?B", 30).rows), 0);
}

TEST_F(TrueTypeText, AnsiFormInOtherCodePages) {
  // Cyrillic is in 1251 and not in 1252; UTF-8 holds everything; 932 has kana and the
  // backslash, and not U+0101.
  struct Case {
    int codePage;
    const char16_t* text;
    const char16_t* looksLike;
  };
  const Case cases[] = {
      {1252, u"\u0416\u00E9", u"?\u00E9"},
      {1251, u"\u0416\u00E9", u"\u0416?"},
      {65001, u"\u0416\u0101", u"\u0416\u0101"},
      {932, u"\u30AB\\\u0101", u"\u30AB\\?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    ASSERT_TRUE(d.codepage.select(c.codePage));
    d.send_buf.clear();
    ASSERT_EQ(fonts::prnTextTrueType(d, 0, 0, -30, kFace, 1, 400, 0, 0, 0, "G", c.text, 1), 0);
    const std::vector<Download> all = downloads(std::string(d.send_buf.view()));
    ASSERT_EQ(all.size(), 1u);
    const std::vector<DecodedPicture> decoded = decodeAll({all[0].pcx});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(mismatches(decoded[0].rows, pillowText(c.looksLike, 30).rows), 0);
  }
}

TEST_F(TrueTypeText, RefusedCallsGive2421AndAppendNothing) {
  showMessages();
  using fonts::On_Text_TrueType;
  using fonts::On_Text_TrueType_Box;
  const fonts::RendererArgs a = renderer(-30);
  fonts::RendererArgs reserved = a;
  reserved.reserved1 = 1;
  fonts::RendererArgs unknown = a;
  unknown.face = u"No Such Family Anywhere";
  struct Case {
    const char* what;
    int rc;
  };
  const Case cases[] = {
      {"module 3", On_Text_TrueType(d, 0, 0, a, "G", nullptr, u"x", 3)},
      {"module 0", On_Text_TrueType(d, 0, 0, a, "G", u"x", nullptr, 0)},
      {"negative x", On_Text_TrueType(d, -1, 0, a, "G", nullptr, u"x", 1)},
      {"negative y", On_Text_TrueType(d, 0, -1, a, "G", nullptr, u"x", 1)},
      {"x of 5 digits", On_Text_TrueType(d, 10000, 0, a, "G", nullptr, u"x", 1)},
      {"null name", On_Text_TrueType(d, 0, 0, a, nullptr, nullptr, u"x", 1)},
      {"empty name", On_Text_TrueType(d, 0, 0, a, "", nullptr, u"x", 1)},
      {"both texts null", On_Text_TrueType(d, 0, 0, a, "G", nullptr, nullptr, 1)},
      {"reserved argument", On_Text_TrueType(d, 0, 0, reserved, "G", nullptr, u"x", 1)},
      {"unknown face", On_Text_TrueType(d, 0, 0, unknown, "G", nullptr, u"x", 1)},
      {"box x1 = x0", On_Text_TrueType_Box(d, 5, 5, 5, 9, a, "G", nullptr, u"x", 1)},
      {"box y1 < y0", On_Text_TrueType_Box(d, 5, 5, 9, 4, a, "G", nullptr, u"x", 1)},
      {"box negative y0", On_Text_TrueType_Box(d, 5, -5, 9, 9, a, "G", nullptr, u"x", 1)},
      {"box too wide", On_Text_TrueType_Box(d, 0, 0, 70000, 9, a, "G", nullptr, u"x", 1)},
      {"Mvel2 null text", fonts::prnTextTrueTypeMvel2(d, 0, 0, 9, 9, -30, 0, kFace, 1, 400, 0, 0, 0,
                                                      1, "G", nullptr, 1, 0, 0, 0)},
      {"Mvel inverse 2", fonts::prnTextTrueTypeMvel(d, 0, 0, -30, 0, kFace, 1, 400, 0, 0, 0, 2, "G",
                                                    u"x", 1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rc, 2421);
  }
  ASSERT_EQ(messages.shown.size(), std::size(cases));
  for (const auto& m : messages.shown) {
    EXPECT_EQ(m.text, L"Variable is error!");
    EXPECT_EQ(m.caption, L"On_Text_TrueType()");
    EXPECT_EQ(m.style, 48);
  }
  EXPECT_EQ(printed(), escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(TrueTypeText, FullCommandBufferSendsNoDownload) {
  const std::string filler(Driver::kCommandBufSize - d.command_buf.len() - 10, 'x');
  ASSERT_EQ(putCommand(d, filler, L"test"), 0);
  const uint32_t sent = d.send_buf.len();
  EXPECT_EQ(fonts::prnTextTrueTypeUni(d, 0, 0, -30, kFace, 1, 400, 0, 0, 0, "G", u"x", 0, 1), 3081);
  EXPECT_EQ(d.send_buf.len(), sent);
}

// The exports on the process-wide driver with the file port: every slot reaches the renderer,
// and turned text is the upright picture turned, pixel for pixel.
TEST(TrueTypeTextExports, SlotsAndRotations) {
  if (!havePil()) GTEST_SKIP() << "python3-pil is not installed";
  CacheHome cache;
  TempDir dir;
  const std::string path = dir.file("job.kova");
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  const wchar_t* text = L"Turn 12 gj";
  for (int rotation = 1; rotation <= 4; ++rotation) {
    const std::string name = "R" + std::to_string(rotation);
    ASSERT_EQ(K_Prn_Text_TrueType_Uni(10, 10, -36, kWideFace, rotation, 700, 1, 1, 0, name.c_str(),
                                      text, 99, 1),
              0);
  }
  EXPECT_EQ(K_Prn_Text_TrueType(0, 0, -24, kWideFace, 1, 400, 0, 0, 1, "A1", L"ansi", 1), 0);
  EXPECT_EQ(K_Prn_Text_TrueType(0, 0, -24, kWideFace, 1, 400, 1, 0, 0, "A2", L"older", 1), 0);
  EXPECT_EQ(K_Prn_Text_TrueType_W(0, 0, -24, 30, kWideFace, 1, 400, 0, 0, 0, "W", L"wide", 2), 0);
  EXPECT_EQ(K_Prn_Text_TrueType_UniB(0, 0, -24, kWideFace, 3, 400, 0, 1, 0, "UB", L"uniB", 0, 1),
            0);
  EXPECT_EQ(K_Prn_Text_TrueType_Mvel(0, 0, -24, 0, kWideFace, 1, 400, 0, 0, 0, 0, "M", L"mvel", 1,
                                     5, 0, 0),
            0);
  EXPECT_EQ(K_Prn_Text_TrueType_Mvel2(0, 0, 9, 9, -24, 0, kWideFace, 1, 400, 0, 0, 0, 1, "M2", L"x",
                                      1, 0, 0, 1),
            2421);
  EXPECT_EQ(K_Prn_Text_TrueType_Uni(0, 0, -24, kWideFace, 1, 400, 0, 0, 0, "N", nullptr, 0, 1),
            2421);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  K_ClosePrn();

  const std::vector<Download> all = downloads(readFile(path));
  ASSERT_EQ(all.size(), 9u);
  std::vector<std::string> images;
  for (const Download& dl : all) images.push_back(dl.pcx);
  const std::vector<DecodedPicture> decoded = decodeAll(images);
  ASSERT_EQ(decoded.size(), 9u);

  // Every slot judged against Pillow's plain text.
  {
    SCOPED_TRACE("strike-out");
    expectBand(decoded[4].rows, pillowText(u"ansi", 24), false);
  }
  {
    SCOPED_TRACE("italic");
    const Reference plain = pillowText(u"older", 24);
    ASSERT_EQ(decoded[5].rows.size(), plain.rows.size());
    const double k = slant(decoded[5].rows, plain);
    EXPECT_GE(k, kLeastSlant);
    EXPECT_LE(k, kMostSlant);
  }
  {
    SCOPED_TRACE("width");
    // The face's average width is 1038 of 2048 units, 12 dots at 24 pixels an em: an average
    // width of 30 draws the letters about two and a half times as wide.
    const Reference plain = pillowText(u"wide", 24);
    EXPECT_EQ(all[6].module, 'B');
    ASSERT_EQ(decoded[6].rows.size(), plain.rows.size());
    const double ratio = static_cast<double>(decoded[6].width) / plain.rows[0].size();
    EXPECT_GT(ratio, 2.0);
    EXPECT_LT(ratio, 3.0);
  }
  {
    SCOPED_TRACE("turned underline");
    // Turned back by 180 degrees, the upright underlined text.
    Rows back(decoded[7].rows.rbegin(), decoded[7].rows.rend());
    for (std::string& row : back) std::reverse(row.begin(), row.end());
    expectBand(back, pillowText(u"uniB", 24), true);
  }
  {
    SCOPED_TRACE("white on black, spaced");
    Rows inverted = decoded[8].rows;
    for (std::string& row : inverted)
      for (char& c : row) c = c == '#' ? '.' : '#';
    EXPECT_EQ(mismatches(inverted, pillowText(u"mvel", 24, 5).rows), 0);
  }

  // The upright line of the rotations: bold, leaning, underlined.
  const std::vector<std::string>& up = decoded[0].rows;
  const Reference regular = pillowText(u"Turn 12 gj", 36);
  ASSERT_EQ(up.size(), regular.rows.size());
  Rows letters;
  int underline = 0;
  for (size_t y = 0; y < up.size(); ++y) {
    if (static_cast<int>(y) >= regular.ascent && up[y] == std::string(up[y].size(), '#'))
      ++underline;
    else
      letters.push_back(up[y]);
  }
  EXPECT_GE(underline, 1);
  EXPECT_GT(inkOf(letters), inkOf(regular.rows) * 23 / 20);
  const double k = slant(up, pillowText(u"Turn 12 gj", 36, 0, kDejaVuSansBold));
  EXPECT_GE(k, kLeastSlant);
  EXPECT_LE(k, kMostSlant);
  const int w = static_cast<int>(up[0].size()), h = static_cast<int>(up.size());
  for (int rotation = 2; rotation <= 4; ++rotation) {
    SCOPED_TRACE(rotation);
    const std::vector<std::string>& r = decoded[rotation - 1].rows;
    ASSERT_EQ(decoded[rotation - 1].width, rotation == 3 ? w : h);
    ASSERT_EQ(decoded[rotation - 1].height, rotation == 3 ? h : w);
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // 90 degrees counter-clockwise takes the top right corner to the top left.
        const char turned = rotation == 2   ? r[w - 1 - x][y]
                            : rotation == 3 ? r[h - 1 - y][w - 1 - x]
                                            : r[x][h - 1 - y];
        mismatches += turned != up[y][x];
      }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
}  // namespace kova::test
