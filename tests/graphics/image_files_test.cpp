// Image files sent as they are, graphics placed from the printer's memory, and deletion at once
// or after the label.
#include "graphics/image_files.h"

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"

namespace kova::test {
namespace {

using ImageFiles = LabelJob;

// The content holds a zero byte, 0xFF and a line end to show that nothing is escaped, translated
// or cut.
TEST_F(ImageFiles, SendsTheFileAsItIsAndPlacesIt) {
  TempDir dir;
  // The length 7 is needed because the literal contains a zero byte, at which the string would
  // otherwise end after three bytes.
  const std::string bytes("\x0A\x05\x01\x00\xFF\r\n", 7);
  writeFile(dir.file("logo.pcx"), bytes);
  ASSERT_EQ(graphics::getGraphic(d, 10, 20, 1, 'P', u16(dir.file("logo.pcx")).c_str()), 0);
  EXPECT_EQ(printed(), escaped("\x02Q\r\n"
                               "\x02xAGlogo\r\n"
                               "\x02IAPlogo\r" +
                               bytes +
                               "\x02L\r\n"
                               "D11\r\n"
                               "1Y1100000200010logo\r\n"
                               "^01\r\nQ0001\r\nE\r\n"));
}

// Both kinds of slash end the folder part, so the dot in "v1.2" does not count, and a name without
// a dot is kept whole, even at 23 bytes.
TEST(FileGraphicName, CutsAtTheFirstDotOfTheNamePart) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\labels\\logo.pcx", "logo"},
      {"C:\\labels\\logo.old.pcx", "logo"},
      {"logo.pcx", "logo"},
      {"my.logo.pcx", "my"},
      {"/srv/labels/a.very.long.graphic.name.pcx", "a"},
      {"/srv/labels/twenty-three-bytes-name", "twenty-three-bytes-name"},
      {"/srv/v1.2/logo", "logo"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(graphics::fileGraphicName(path), name) << path;
}

// Each call breaks one rule, or two where the order matters, and the code returned tells which
// check came first.
TEST_F(ImageFiles, RefusalsComeInTheirOrderAndAppendNothing) {
  TempDir dir;
  writeFile(dir.file("logo.pcx"), "x");
  const std::u16string good = u16(dir.file("logo.pcx"));
  const std::u16string missing = u16(dir.file("missing.pcx"));
  Messages& m = showMessages();
  EXPECT_EQ(graphics::getGraphic(d, -1, 0, 1, 'P', good.c_str()), 2161);
  EXPECT_EQ(graphics::getGraphic(d, 0, 0, 3, 'P', good.c_str()), 2161);
  EXPECT_EQ(graphics::getGraphic(d, 0, 0, 1, 'P', nullptr), 2161);
  // Format and file are both wrong here, and the code is that of the file: it is opened before the
  // format letter is looked at. The next call, with a file that exists, reaches the format check.
  EXPECT_EQ(graphics::getGraphic(d, 0, 0, 1, 'X', missing.c_str()), 2162);
  EXPECT_EQ(graphics::getGraphic(d, 0, 0, 1, 'X', good.c_str()), 2163);
  EXPECT_EQ(graphics::loadGraphic(d, 0, 0, ""), 2241);
  EXPECT_EQ(graphics::loadGraphic(d, -1, 0, "A"), 2241);
  EXPECT_EQ(graphics::delGraphic(d, 1, ""), 2061);
  EXPECT_EQ(graphics::delGraphic2(d, 1, nullptr, 0), 2061);
  // Only the command sent at the opening is there, so none of the nine refusals added a byte.
  EXPECT_EQ(escaped(std::string(d.send_buf.view())), "\\x02Q\\r\\n");
  EXPECT_EQ(d.command_buf.len(), 0u);
  EXPECT_EQ(d.after_buf.len(), 0u);
  ASSERT_EQ(m.shown.size(), 9u);
  // The message names the file in the place of its "%s".
  const std::u16string shown = u"Cannot open " + missing + u" file.";
  // Messages are numbered in the order of the calls above: 3 is the missing file, 4 the wrong
  // format and 7 the first deletion.
  EXPECT_EQ(m.shown[3].text, std::wstring(shown.begin(), shown.end()));
  EXPECT_EQ(m.shown[4].text, L"The variable for format is error.");
  EXPECT_EQ(m.shown[4].style, 16);
  EXPECT_EQ(m.shown[7].caption, L"K_Del_Graphic()");
}

TEST_F(ImageFiles, EveryFormatLetterOfTheTableIsAccepted) {
  TempDir dir;
  writeFile(dir.file("g.bmp"), "x");
  for (char f : std::string("BIPbip"))
    EXPECT_EQ(graphics::getGraphic(d, 0, 0, 2, f, u16(dir.file("g.bmp")).c_str()), 0) << f;
  // The letter goes out in the case it was given, here "i" followed by the name "g". The content
  // "x" is no picture at all, so the format is not checked against the file.
  EXPECT_NE(std::string(d.send_buf.view()).find("\x02IBig\rx"), std::string::npos);
}

// The placement is asked for first but comes out after the immediate deletions, because it belongs
// to the label while they go ahead of it. Modules 0, 2 and 3 all give the letter B in a deletion,
// and 1 gives A.
TEST_F(ImageFiles, LoadAndDeleteStoredGraphics) {
  ASSERT_EQ(graphics::loadGraphic(d, 5, 6, "STORED"), 0);
  ASSERT_EQ(graphics::delGraphic(d, 1, "OLD"), 0);
  ASSERT_EQ(graphics::delGraphic(d, 3, "OLD"), 0);
  ASSERT_EQ(graphics::delGraphic(d, 0, "OLD"), 0);
  // A last argument of 0 puts the deletion after the label; the 7 in the next call, like
  // delGraphic, sends it before.
  ASSERT_EQ(graphics::delGraphic2(d, 2, "LATER", 0), 0);
  ASSERT_EQ(graphics::delGraphic2(d, 1, "NOW", 7), 0);
  EXPECT_EQ(printed(), escaped("\x02Q\r\n"
                               "\x02xAGOLD\r\n"
                               "\x02xBGOLD\r\n"
                               "\x02xBGOLD\r\n"
                               "\x02xAGNOW\r\n"
                               "\x02L\r\n"
                               "D11\r\n"
                               "1Y1100000060005STORED\r\n"
                               "^01\r\nQ0001\r\nE\r\n"
                               "\x02xBGLATER\r\n"));
}

TEST_F(ImageFiles, FullBuffersRefuseTheWholeCall) {
  // after_buf holds 1999 bytes: 181 deletions of 11 bytes fit, the next does not.
  int rc = 0, queued = 0;
  while ((rc = graphics::delGraphic2(d, 1, "NAME1", 0)) == 0) ++queued;
  EXPECT_EQ(rc, 3081);
  // 181 x 11 = 1991 bytes leave 8 free, too few for another deletion of 11.
  EXPECT_EQ(queued, 181);
  // command_buf: once a record no longer fits, a file is not sent either.
  while ((rc = graphics::loadGraphic(d, 0, 0, "A")) == 0) {
  }
  EXPECT_EQ(rc, 3081);
  TempDir dir;
  writeFile(dir.file("logo.pcx"), "x");
  const uint32_t sent = d.send_buf.len();
  // The record for "logo" is three bytes longer than the one for "A" that was just refused, so it
  // cannot fit either.
  EXPECT_EQ(graphics::getGraphic(d, 0, 0, 1, 'P', u16(dir.file("logo.pcx")).c_str()), 3081);
  // The room for the record must be checked before the file is appended, or the printer would
  // receive a graphic that the label never places.
  EXPECT_EQ(d.send_buf.len(), sent);
}

}  // namespace
}  // namespace kova::test
