// Job bytes made to hurt the preview: forms that recall forms many times, numbers that do not
// fit, lines longer than the preview keeps, downloads larger than its memory, text and symbols
// larger than an element may be. Each is skipped or cut to the limits with a note, the same
// whatever the pieces the bytes arrive in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview_support.h"

namespace kova::test {
namespace {

struct Drawn {
  std::vector<preview::Label> labels;
  std::vector<preview::JobReport> jobs;
  std::string notes;  // every note of the reports and labels, one a line
};

// The bytes fed in pieces of `piece` bytes (0: at once) to a printer with these limits.
Drawn drawIn(const std::string& bytes, const preview::Limits& limits, size_t piece = 0,
             const preview::Profile& profile = {}) {
  preview::Printer printer(profile, limits);
  Drawn d;
  auto keep = [&](preview::FeedResult r) {
    for (auto& l : r.labels) d.labels.push_back(std::move(l));
    for (auto& j : r.jobs) d.jobs.push_back(std::move(j));
  };
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t step = piece ? piece : bytes.size();
  for (size_t at = 0; at < bytes.size(); at += step)
    keep(printer.feed(p + at, std::min(step, bytes.size() - at)));
  keep(printer.finish());
  for (const auto& j : d.jobs)
    for (const auto* list : {&j.skipped, &j.errors})
      for (const auto& n : *list) d.notes += n.text + "\n";
  for (const auto& l : d.labels)
    for (const auto& n : l.warnings) d.notes += n.text + "\n";
  return d;
}

std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string le16(uint16_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// A BMP file of a 40-byte info header: its file size field, width, height, depth and
// compression, the extra bytes (masks, colour table) and the rows.
std::string bmp(uint32_t fileSize, int32_t width, int32_t height, uint16_t bpp,
                uint32_t compression, const std::string& table, const std::string& rows) {
  const uint32_t offBits = 54 + static_cast<uint32_t>(table.size());
  return "BM" + le32(fileSize ? fileSize : offBits + static_cast<uint32_t>(rows.size())) + le32(0) +
         le32(offBits) + le32(40) + le32(static_cast<uint32_t>(width)) +
         le32(static_cast<uint32_t>(height)) + le16(1) + le16(bpp) + le32(compression) +
         le32(static_cast<uint32_t>(rows.size())) + le32(2835) + le32(2835) + le32(0) + le32(0) +
         table + rows;
}

const char* const kLabelEnd = "^01\r\nQ0001\r\nE\r\n";

// A form that recalls itself three times multiplies its lines by three at every level it is
// recalled at: the label draws only as many recalled lines as the limit allows, and says so.
TEST(HostileInput, FormsRecallingFormsDrawAtMostTheLimitOfLines) {
  const std::string job =
      "\x02L\r\n1X1100000100010l00050005\r\nrSELF\r\nrSELF\r\nrSELF\r\nsASELF\r\n"
      "\x02L\r\nD11\r\nrSELF\r\n" +
      std::string(kLabelEnd);
  preview::Limits limits;
  limits.recalled_items = 50;
  const Drawn d = drawIn(job, limits);
  ASSERT_EQ(d.labels.size(), 1u) << d.notes;
  EXPECT_LE(d.labels[0].elements.size(), 50u);
  EXPECT_GE(d.labels[0].elements.size(), 10u);
  EXPECT_NE(d.notes.find("recalled forms hold more than 50 lines"), std::string::npos) << d.notes;
  // Within the limit, nothing is cut.
  limits.recalled_items = 10000;
  const Drawn small = drawIn(
      "\x02L\r\n1X1100000100010l00050005\r\nsAONE\r\n"
      "\x02L\r\nD11\r\nrONE\r\nrONE\r\n" +
          std::string(kLabelEnd),
      limits);
  ASSERT_EQ(small.labels.size(), 1u);
  EXPECT_EQ(small.labels[0].elements.size(), 2u);
  EXPECT_EQ(small.notes.find("recalled"), std::string::npos) << small.notes;
}

// The step after a field definition: a number that does not fit (or 0) steps nothing, so that
// the labels of the quantity are one picture.
TEST(HostileInput, FieldStepsThatDoNotFitStepNothing) {
  struct Case {
    const char* step;
    size_t pictures;
    const char* second;  // what the second picture shows, when there is one
  } cases[] = {
      {"+2", 3, "Count9"},         {"-1", 3, "Count6"},         {"+0", 1, nullptr},
      {"-2147483648", 1, nullptr}, {"99999999999", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::string job = "\x02L\r\nD11\r\n\"V1Count7\"" + std::string(c.step) +
                            "\r\n121100000200010@V1\r\n^01\r\nQ0003\r\nE\r\n";
    const Drawn d = drawIn(job, {});
    ASSERT_EQ(d.labels.size(), c.pictures) << d.notes;
    ASSERT_FALSE(d.labels[0].elements.empty());
    EXPECT_EQ(d.labels[0].elements[0].data, "Count7");
    if (c.second) {
      EXPECT_EQ(d.labels[1].elements[0].data, c.second);
    }
  }
}

// Lines longer than the limit are skipped whole, whether they arrive at once or in pieces:
// plain lines, records ended by a terminator byte (with CR LF inside), system commands and
// escape lines; the label around them is drawn the same way each time.
TEST(HostileInput, LinesLongerThanTheLimitAreSkippedWholeInAnyPieces) {
  preview::Limits limits;
  limits.line_bytes = 64;
  const std::string box = "1X1100000100010l00050005\r\n";
  const std::string longText = "121100000200010" + std::string(70, 'x');
  struct Case {
    const char* name;
    std::string body;  // between the label's start line and its end
    size_t elements;
    const char* note;
  } cases[] = {
      {"plain line", box + longText + "\r\n" + box, 2, "a line longer than 64 bytes"},
      {"line of the limit", box + "121100000200010" + std::string(49, 'x') + "\r\n", 2, nullptr},
      {"record with a terminator", "T7C\r\n" + longText + "\r\n" + box + "|\r\n" + box, 1,
       "a line longer than 64 bytes"},
      {"system command", box + "\x02Z" + std::string(100, 'z') + "\r\n" + box, 2,
       "command line longer"},
      {"escape line", box + "\x1b" + std::string(100, 'e') + "\r\n" + box, 2, "escape line longer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string job = "\x02L\r\nD11\r\n" + c.body + kLabelEnd;
    const Drawn whole = drawIn(job, limits);
    ASSERT_EQ(whole.labels.size(), 1u) << whole.notes;
    EXPECT_EQ(whole.labels[0].elements.size(), c.elements) << whole.notes;
    if (c.note) {
      EXPECT_NE(whole.notes.find(c.note), std::string::npos) << whole.notes;
    }
    for (size_t piece : {1u, 2u, 3u, 7u, 65u, 66u, 67u}) {
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      const Drawn d = drawIn(job, limits, piece);
      ASSERT_EQ(d.labels.size(), 1u) << d.notes;
      EXPECT_EQ(d.labels[0].elements.size(), c.elements) << d.notes;
      EXPECT_TRUE(d.labels[0].picture.bits == whole.labels[0].picture.bits);
      EXPECT_EQ(d.notes, whole.notes);
    }
  }
}

// Downloads are kept whole only up to what the printer's memory and the graphic limit allow:
// larger ones are refused as soon as their header tells their length.
TEST(HostileInput, DownloadsLargerThanTheLimitsAreRefusedFromTheirHeader) {
  preview::Limits limits;
  limits.graphic_pixels = 1 << 10;
  limits.stored_bytes = 1 << 12;
  const std::string fontHeader = "\x1b*c100D\x1b)s26W" + std::string(26, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"bmp of 100000 bytes for a picture of 16 dots",
       "\x02IABbig\r" + bmp(100000, 4, 4, 24, 0, "", std::string(100000 - 54, '\0')) +
           "\x02L\r\nE\r\n",
       "larger than the preview reads"},
      {"font record larger than the memory",
       fontHeader + "\x1b*c65E\x1b(s8000W" + std::string(8000, '\0') + "\x02L\r\nE\r\n",
       "soft font record of 8000 bytes refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d = drawIn(c.bytes, limits);
    EXPECT_NE(d.notes.find(c.error), std::string::npos) << d.notes;
    EXPECT_EQ(d.notes.find("cut short"), std::string::npos) << d.notes;
    EXPECT_EQ(d.labels.size(), 1u) << d.notes;  // the label after the download is read
  }
}

// Run-length BMP rows that run far past the right edge (further than an int counts) drop what
// is outside, their escapes (end of line, delta, absolute runs, end of bitmap) place their
// pixels, and an absolute run cut short by the end of the data is not drawn; a pixel of 32-bit
// fields is white when all its bits are set, whatever the masks.
TEST(HostileInput, BmpDownloadsDrawOnlyWhatTheirPicturesHold) {
  std::string runs;
  runs.reserve(18u << 20);
  while (runs.size() < (18u << 20)) runs += "\xff\x01";  // 255 pixels of index 1 a run
  runs += std::string("\x00\x01", 2);
  const std::string blackWhite = le32(0) + le32(0xFFFFFF);  // index 0 black, 1 white
  const std::string whiteBlack = le32(0xFFFFFF) + le32(0);  // index 1 black
  std::string oddBlack;
  for (int i = 0; i < 16; ++i) oddBlack += le32(i % 2 ? 0 : 0xFFFFFF);
  const std::string allBits = le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(0xFFFFFFFF);
  struct Case {
    const char* name;
    std::string file;
    int ink;  // dots of ink in the picture
  } cases[] = {
      {"run-length rows past the edge", bmp(0, 3, 2, 8, 1, blackWhite, runs), 0},
      // RLE8 4 x 2: two pixels of index 1, a delta of (1, 1), one more, end of bitmap.
      {"run-length rows with a delta",
       bmp(0, 4, 2, 8, 1, whiteBlack, std::string("\x02\x01\x00\x02\x01\x01\x01\x01\x00\x01", 10)),
       3},
      // RLE4 5 x 1: indices 1 to 5 in absolute mode (three bytes and a pad byte), the odd ones
      // black.
      {"run-length rows of 4 bits in absolute mode",
       bmp(0, 5, 1, 4, 2, oddBlack, std::string("\x00\x05\x12\x34\x50\x00\x00\x00\x00\x01", 10)),
       3},
      // An absolute run of four pixels whose data ends after two: the run is not drawn.
      {"run-length rows cut in an absolute run",
       bmp(0, 4, 1, 8, 1, whiteBlack, std::string("\x02\x01\x00\x04\x01\x01", 6)), 2},
      {"32-bit fields of every bit", bmp(0, 1, 1, 32, 3, allBits, le32(0xFFFFFFFF)), 0},
      {"32-bit fields, black", bmp(0, 1, 1, 32, 3, allBits, le32(0)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d =
        drawIn("\x02IABpic\r" + c.file + "\x02L\r\nD11\r\n1Y1100000000000pic\r\n" + kLabelEnd, {});
    ASSERT_EQ(d.labels.size(), 1u) << d.notes;
    ASSERT_EQ(d.labels[0].elements.size(), 1u) << d.notes;
    int ink = 0;
    const kova::Picture& p = d.labels[0].picture;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) ink += p.ink(x, y);
    EXPECT_EQ(ink, c.ink);
  }
}

// Text and symbols larger than an element may be are not drawn, with a note, however long
// their data: text of three million glyphs of 99 points at 600 dpi (wider than an int counts),
// a one-row DataBar whose height from its size field passes the element limit, and bearer bars
// two bars high above and below bars of 40 dots.
TEST(HostileInput, ElementsLargerThanTheLimitAreRefused) {
  preview::Profile profile;
  profile.dpi = 600;
  struct Case {
    const char* name;
    std::string record;
    uint64_t elementPixels;
  } cases[] = {
      {"text", "1911099" + std::string("00000000") + std::string(3000000, 'W'), 1 << 16},
      {"one-row DataBar", "1W1k11999" + std::string("00000000") + "R1002001234567890", 1 << 16},
      {"bearer bars of wide bars", "1lee000" + std::string("00000000") + "12", 1 << 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preview::Limits limits;
    limits.element_pixels = c.elementPixels;
    const Drawn d = drawIn("\x02L\r\nD11\r\n" + c.record + "\r\n" + kLabelEnd, limits, 0, profile);
    ASSERT_EQ(d.labels.size(), 1u) << d.notes;
    EXPECT_TRUE(d.labels[0].elements.empty()) << d.notes;
    EXPECT_FALSE(d.labels[0].warnings.empty());
  }
}

// What one label keeps and draws is bounded: the memory of its lines, and the work of all the
// pictures of its quantity (lines read, element data after increments and references, element
// pictures). Past a bound the label says so and draws what it has; the next label starts anew.
TEST(HostileInput, OneLabelKeepsAndDrawsUpToItsLimits) {
  const std::string box = "1X1100000100010l00050005\r\n";
  std::string boxes;
  for (int i = 0; i < 100; ++i) boxes += box;
  const std::string next = "\x02L\r\nD11\r\n" + box + kLabelEnd;
  std::string references = "\"V1" + std::string(100000, 'x') + "\"\r\n";
  for (int i = 0; i < 1000; ++i) references += "121100000200010@V1\r\n";
  struct Case {
    const char* name;
    std::string body;
    const char* end;  // the trailer of the label
    preview::Limits limits;
    size_t pictures;  // at most, for the label
    size_t records;   // drawn or refused, at most, over its pictures
    const char* note;
  };
  preview::Limits lines, work;
  lines.label_bytes = 2000;
  work.drawn_bytes = 1 << 20;
  const Case cases[] = {
      {"lines of a label", boxes, kLabelEnd, lines, 1, 99,
       "the label holds more than 2000 bytes of lines"},
      {"serial labels", "121100000200010No. 0001\r\n+01\r\n" + boxes, "^01\r\nQ0900\r\nE\r\n", work,
       899, 899 * 101, "draw more than 1048576 bytes"},
      {"references to a long field", references, kLabelEnd, work, 1, 999,
       "draw more than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d = drawIn("\x02L\r\nD11\r\n" + c.body + c.end + next, c.limits);
    ASSERT_GE(d.labels.size(), 2u) << d.notes.substr(0, 2000);
    const size_t pictures = d.labels.size() - 1;
    size_t records = 0;
    for (size_t i = 0; i < pictures; ++i)
      records += d.labels[i].elements.size() + d.labels[i].warnings.size();
    EXPECT_LE(pictures, c.pictures);
    EXPECT_LE(records, c.records);
    EXPECT_GT(records, 0u);
    EXPECT_NE(d.notes.find(c.note), std::string::npos) << d.notes.substr(0, 2000);
    EXPECT_EQ(d.labels.back().elements.size(), 1u);  // the next label is drawn whole
  }
}

// The printer's memory holds soft-font headers too, and a job's report lists its downloads up
// to the report's limit.
TEST(HostileInput, SoftFontHeadersFillThePrinterMemoryAndTheReport) {
  std::string job;
  for (int i = 0; i < 20; ++i)
    job += "\x1b*c" + std::to_string(100 + i) + "D\x1b)s26W" + std::string(26, '\0');
  job += "\x02L\r\nE\r\n";
  preview::Limits limits;
  limits.stored_bytes = 100;
  limits.notes = 10;
  preview::Printer printer({}, limits);
  preview::FeedResult r = printer.feed(reinterpret_cast<const uint8_t*>(job.data()), job.size());
  ASSERT_EQ(r.jobs.size(), 1u);
  EXPECT_EQ(printer.stored().size(), 3u);  // 3 x 26 bytes fit in 100
  EXPECT_EQ(r.jobs[0].downloads.size(), 3u);
  ASSERT_FALSE(r.jobs[0].errors.empty());
  EXPECT_NE(r.jobs[0].errors[0].text.find("printer memory full"), std::string::npos);
  limits.stored_bytes = 1 << 20;
  preview::Printer roomy({}, limits);
  r = roomy.feed(reinterpret_cast<const uint8_t*>(job.data()), job.size());
  ASSERT_EQ(r.jobs.size(), 1u);
  EXPECT_EQ(roomy.stored().size(), 20u);
  EXPECT_EQ(r.jobs[0].downloads.size(), 10u);
  EXPECT_EQ(r.jobs[0].dropped_notes, 10u);
}

// The labels one feed of a Printer hands back hold pictures up to the feed limit in all: a job
// of a few bytes a label cannot make one feed hold gigabytes. The next feed starts again; a
// stream hands each picture over as it is drawn, whatever the limit.
TEST(HostileInput, OneFeedHoldsPicturesUpToTheFeedLimit) {
  preview::Profile profile;
  profile.width = profile.length = 50;  // 102 x 102 dots
  preview::Limits limits;
  limits.feed_pixels = 30000;
  std::string job;
  for (int i = 0; i < 5; ++i) job += "\x02L\r\nE\r\n";
  const auto* bytes = reinterpret_cast<const uint8_t*>(job.data());
  preview::Printer printer(profile, limits);
  const preview::FeedResult r = printer.feed(bytes, job.size());
  ASSERT_EQ(r.labels.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.labels[i].picture.empty(), i >= 2);
    EXPECT_EQ(r.labels[i].width, 102);
    const bool warned = !r.labels[i].warnings.empty() &&
                        r.labels[i].warnings[0].text.find("picture not kept") != std::string::npos;
    EXPECT_EQ(warned, i >= 2);
  }
  EXPECT_FALSE(printer.feed(bytes, 8).labels.at(0).picture.empty());
  int pictures = 0;
  auto s = printer.stream([&](preview::Label& l) { pictures += !l.picture.empty(); }, nullptr);
  s->feed(bytes, job.size());
  s->finish();
  EXPECT_EQ(pictures, 5);
}

// Job bytes reach the report as JSON strings: valid UTF-8 stays, every other byte is written
// as the character of its value, so that the report is valid UTF-8 whatever the job held.
TEST(HostileInput, ReportStringsAreValidUtf8) {
  struct Case {
    const char* bytes;
    const char* json;
  } cases[] = {
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"\xf5\x80\x80", "\"\\u00f5\\u0080\\u0080\""},             // no such lead byte
      {"\xff\x80\x80", "\"\\u00ff\\u0080\\u0080\""},             // nor this one
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},             // a surrogate
      {"\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\""},             // an overlong "/"
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(preview::jsonString(c.bytes), c.json) << c.bytes;
}

}  // namespace
}  // namespace kova::test
