// Diagonals and ellipses drawn on a canvas and sent as graphics, and Chinese text sent as the
// graphic graph_buf holds, with its font files.
#include "elements/shapes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "elements/chinese_font.h"
#include "elements/elements_state.h"
#include "graphics/context.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"

namespace kova::test {
namespace {

// Each drawing call that encodes a picture leaves its BMP copy in dir, so a test can check single
// pixels as well as the bytes sent.
struct Shapes : LabelJob {
  TempDir dir;
  void SetUp() override {
    LabelJob::SetUp();
    // Must come after the base's SetUp, which opens the job: a copy path set before the open has
    // no effect.
    ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  }
  // Rows run from the top, '#' for black and '.' for white. The file holds the last encoding only,
  // so call this after each drawing and keep the result before drawing again.
  std::vector<std::string> drawn() { return monoBmpRows(readFile(dir.file("copy.bmp"))); }
  // Holds only in a job where nothing has been sent yet: the open itself leaves the one line in
  // send_buf.
  void expectNothingAppended() {
    EXPECT_EQ(escaped(std::string(d.send_buf.view())), "\\x02Q\\r\\n");
    EXPECT_EQ(d.command_buf.len(), 0u);
  }
};

TEST_F(Shapes, DiagonalWorkedExample) {
  ASSERT_EQ(elements::drawDiagonal(d, 1, 100, 200, 50, 30, 3, 0, "D1"), 0);
  const std::string pcx(d.graph_buf.view());
  // x max 55, y max 29, 8 bytes a line.
  EXPECT_EQ(escaped(pcx.substr(0, 16)),
            escaped(std::string("\x0A\x05\x01\x01\0\0\0\0\x37\0\x1D\0\x03\0\x03\0", 16)));
  // The width 50 is raised to 56 pixels, which is 7 bytes, and the line is then filled up to 8.
  EXPECT_EQ(escaped(pcx.substr(66, 2)), "\\x08\\x00");
  EXPECT_EQ(escaped(std::string(d.send_buf.view())),
            escaped("\x02Q\r\n\x02xAGD1\r\n\x02IAPD1\r" + pcx));
  // The placement goes to command_buf, apart from the download, with y before x in four digits
  // each: 0200, then 0100.
  EXPECT_EQ(escaped(std::string(d.command_buf.view())), "1Y1100002000100D1\\r\\n");
  const auto pic = drawn();
  ASSERT_EQ(pic.size(), 30u);
  ASSERT_EQ(pic[0].size(), 56u);
  // A stroke 3 wide from (2, 2) to (49, 29), round at its ends; the added columns stay white.
  EXPECT_EQ(pic[2][2], '#');
  EXPECT_EQ(pic[1][1], '#');
  EXPECT_EQ(pic[0][0], '.');
  EXPECT_EQ(pic[29][49], '#');
  // Column 50 lies past the 50 asked for: the stroke is centred on column 49 and reaches one pixel
  // to each side. That is why the white columns are checked from 51 on.
  EXPECT_EQ(pic[29][50], '#');
  EXPECT_EQ(pic[29][51], '.');
  EXPECT_EQ(pic[0][55], '.');
  EXPECT_EQ(pic[29][0], '.');
  for (const auto& row : pic) EXPECT_EQ(row.substr(51), ".....");
}

TEST_F(Shapes, DiagonalInDirectionOneRunsFromTheTopRight) {
  ASSERT_EQ(elements::drawDiagonal(d, 2, 0, 0, 50, 30, 3, 1, "D2"), 0);
  const auto pic = drawn();
  // The mirror image of direction 0: the ends are now (49, 2) and (2, 29), and the corners where
  // direction 0 has its ends stay white.
  EXPECT_EQ(pic[2][49], '#');
  EXPECT_EQ(pic[29][2], '#');
  EXPECT_EQ(pic[2][2], '.');
  EXPECT_EQ(pic[29][49], '.');
  EXPECT_NE(std::string(d.send_buf.view()).find("\x02xBGD2\r\n\x02IBPD2\r"), std::string::npos);
}

TEST_F(Shapes, EllipseCanvasWidthsAndFill) {
  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 64, 40, 1, 1, "E"), 0);
  // 64 is a multiple of 8, so no columns are added; 65 is raised to 72, which leaves seven white
  // ones.
  EXPECT_EQ(drawn()[0].size(), 64u);
  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 65, 41, 3, 1, "E"), 0);
  auto pic = drawn();
  ASSERT_EQ(pic[0].size(), 72u);
  for (const auto& row : pic) EXPECT_EQ(row.substr(65), ".......");
  EXPECT_EQ(pic[20], std::string(65, '#') + ".......");  // filled through the middle row
  EXPECT_EQ(pic[0][0], '.');
  EXPECT_EQ(pic[0][32], '#');  // the outline touches the top edge

  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 65, 41, 3, 0, "E"), 0);
  pic = drawn();
  // Only the outline, three pixels wide, inside the rectangle.
  EXPECT_EQ(pic[20].substr(0, 4), "###.");
  EXPECT_EQ(pic[20].substr(61, 4), ".###");
  EXPECT_EQ(pic[20][32], '.');
  EXPECT_EQ(pic[0][32], '#');
  EXPECT_EQ(pic[2][32], '#');
  // The outline takes rows 0 to 2 at the middle column, so row 3 is the first one inside it.
  EXPECT_EQ(pic[3][32], '.');
  EXPECT_EQ(pic[40][32], '#');
}

TEST_F(Shapes, RefusedArgumentsSendNothing) {
  struct Case {
    int module, x, y, w, h, thickness, flag;
    const char* name;
  };
  // One bad argument in each row, the others valid, so a refusal can come from that argument
  // alone. The flag is the direction for the diagonal and the fill for the ellipse; both take only
  // 0 or 1. A y of 10000 would not fit the four digits of the placement.
  const Case cases[] = {
      {1, 0, 0, 10, 10, 1, 2, "N"},     {1, 0, 0, 10, 10, 1, -1, "N"},
      {3, 0, 0, 10, 10, 1, 0, "N"},     {1, 0, 0, 10, 10, 1, 0, ""},
      {1, 0, 0, 10, 10, 1, 0, nullptr}, {1, -1, 0, 10, 10, 1, 0, "N"},
      {1, 0, 10000, 10, 10, 1, 0, "N"}, {1, 0, 0, 0, 10, 1, 0, "N"},
      {1, 0, 0, 10, 0, 1, 0, "N"},      {1, 0, 0, 10, 10, 0, 0, "N"},
      {1, 0, 0, 70000, 1, 1, 0, "N"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(elements::drawDiagonal(d, c.module, c.x, c.y, c.w, c.h, c.thickness, c.flag, c.name),
              2101);
    EXPECT_EQ(elements::drawEllipse(d, c.module, c.x, c.y, c.w, c.h, c.thickness, c.flag, c.name),
              2121);
  }
  expectNothingAppended();
  EXPECT_EQ(elements::On_Get_Pattern(d, elements::kPatternEllipse, 8, 8, -1, 0), 3030);
}

TEST_F(Shapes, TheSameNameTwiceSendsTwoDownloads) {
  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 8, 8, 1, 0, "SAME"), 0);
  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 8, 8, 1, 0, "SAME"), 0);
  const std::string sent(d.send_buf.view());
  const size_t first = sent.find("\x02xAGSAME\r\n\x02IAPSAME\r");
  ASSERT_NE(first, std::string::npos);
  // Searching from first + 1 keeps the first download from being found again.
  EXPECT_NE(sent.find("\x02xAGSAME\r\n\x02IAPSAME\r", first + 1), std::string::npos);
}

TEST_F(Shapes, ChineseTextSendsTheImageOfGraphBuf) {
  ASSERT_EQ(elements::drawEllipse(d, 1, 0, 0, 8, 8, 1, 1, "E"), 0);
  const std::string image(d.graph_buf.view());
  // The ellipse has already filled both buffers, so the lengths are noted to compare only what the
  // text call appends.
  const uint32_t sent = d.send_buf.len(), placed = d.command_buf.len();
  ASSERT_EQ(elements::prnTextChinese(d, 16, 32, 0, u"CN1", 2), 0);
  EXPECT_EQ(escaped(std::string(d.send_buf.view().substr(sent))),
            escaped("\x02xBGCN1\r\n\x02IBPCN1\r" + image));
  EXPECT_EQ(escaped(std::string(d.command_buf.view().substr(placed))), "1Y1100000320016CN1\\r\\n");
  // The call reads graph_buf without using it up, so the same image could be sent again.
  EXPECT_EQ(std::string(d.graph_buf.view()), image);
}

TEST_F(Shapes, ChineseTextRightAfterTheOpenSendsOnlyTheTwoLines) {
  ASSERT_EQ(elements::prnTextChinese(d, 0, 0, 1, u"", 1), 0);
  // The name is cut at U+0100, whose low byte is zero, so only A is sent. No image follows either
  // line, as nothing has been encoded since the open.
  ASSERT_EQ(elements::prnTextChinese(d, 0, 0, 1, u"A\u0100B", 1), 0);
  EXPECT_EQ(escaped(std::string(d.send_buf.view())),
            escaped("\x02Q\r\n\x02xAG\r\n\x02IAP\r\x02xAGA\r\n\x02IAPA\r"));
  // Each row holds x, y, the third argument and the module, with one of them out of range.
  const int bad[][4] = {{-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 3}};
  for (const auto& b : bad)
    EXPECT_EQ(elements::prnTextChinese(d, b[0], b[1], b[2], u"N", b[3]), 2401);
  EXPECT_EQ(elements::prnTextChinese(d, 0, 0, 0, nullptr, 1), 2401);
}

TEST_F(Shapes, ChineseTextAfterAnEncodingCutShortSendsNoImage) {
  // graph_buf may not grow past 1000 bytes: the ellipse's encoding stops part way.
  d.growing_limit = 1000;
  EXPECT_EQ(elements::drawEllipse(d, 1, 0, 0, 400, 400, 1, 1, "E"), 3070);
  // The limit is lifted so that the calls below can grow their buffers; only the encoding was
  // meant to fail.
  d.growing_limit = UINT32_MAX;
  expectNothingAppended();
  // Shows that the part encoding is still in graph_buf, so the missing image below is not just the
  // result of an empty buffer.
  ASSERT_GT(d.graph_buf.len(), 128u);  // the header and the rows encoded before it stopped
  ASSERT_EQ(elements::prnTextChinese(d, 16, 32, 0, u"CN", 2), 0);
  EXPECT_EQ(printed(), escaped("\x02Q\r\n\x02xBGCN\r\n\x02IBPCN\r"
                               "\x02L\r\nD11\r\n1Y1100000320016CN\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(Shapes, ChineseFontFilesOpenInOrder) {
  const char* names[] = {"STDFONT1.15", "STDFONTS.15", "SPCFONT.15", "SPCFSUPP.15"};
  for (const char* n : names) writeFile(dir.file(n), "font");
  auto& files = elements::state(d).chinese_font_files;
  // The code is 2262 plus the index of the first file that fails to open: here index 4,
  // STDFONT.24, gives 2266. The files opened before it stay open, and the later entries are null.
  EXPECT_EQ(elements::openChineseFont(d, dir.path.c_str()), 2266);
  for (int i = 0; i < 4; ++i) EXPECT_NE(files[i], nullptr) << i;
  for (int i = 4; i < 7; ++i) EXPECT_EQ(files[i], nullptr) << i;
  for (const char* n : {"STDFONT.24", "SPCFONT.24", "SPCFSUPP.24"}) writeFile(dir.file(n), "font");
  EXPECT_EQ(elements::openChineseFont(d, dir.path.c_str()), 0);
  for (auto* f : files) EXPECT_NE(f, nullptr);
  // A second call closes the files of the first before it opens its own.
  std::filesystem::remove(dir.file("STDFONTS.15"));
  // Index 1 is missing, so 2263. Entries 2 to 6 were open after the call before, and null here
  // shows that they were closed and not left over.
  EXPECT_EQ(elements::openChineseFont(d, dir.path.c_str()), 2263);
  EXPECT_NE(files[0], nullptr);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(files[i], nullptr) << i;

  EXPECT_EQ(elements::openChineseFont(d, nullptr), 2261);
  EXPECT_EQ(elements::openChineseFont(d, ""), 2261);
  EXPECT_EQ(elements::openChineseFont(d, std::string(88, 'a').c_str()), 2261);
  // 87 characters is the longest folder name taken. It passes the length check and fails only at
  // the first file, as there is no such folder, while 88 is refused as an argument with 2261.
  EXPECT_EQ(elements::openChineseFont(d, std::string(87, 'a').c_str()), 2262);
}

}  // namespace
}  // namespace kova::test
