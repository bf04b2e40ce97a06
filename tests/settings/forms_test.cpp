// Stored forms: recalling them by a name list, storing a saved label file, passing command
// texts and files into the output.
#include "settings/forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/checks.h"
#include "core/job.h"
#include "settings/label_format.h"
#include "support/label_job.h"

namespace kova {
namespace {

using test::escaped;
using JobTest = test::LabelJob;

// The first number, 3, must reach the port as the context of the write. The recall lines take the
// place of format lines, before D11.
TEST_F(JobTest, PrintFormRecallsEveryName) {
  ASSERT_EQ(settings::printForm(d, 3, 1, 1, 1, 1, u"A,B"), 0);
  ASSERT_EQ(t.rec->writes.size(), 1u);
  EXPECT_EQ(t.rec->writes[0].context, 3);
  EXPECT_EQ(lastJob(), escaped("\x02Q\r\n\x02L\r\nrA\r\nrB\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  // Logic mode, D values, copies, quantity and the cut line, as in any label; the label state
  // was cleared by the first job.
  ASSERT_EQ(settings::setLogic(d, 1), 0);
  ASSERT_EQ(settings::setCutting(d, 2), 0);
  // 12 and 3 are written side by side as D123, quantity 12 as Q0012 and 5 copies as ^05.
  ASSERT_EQ(settings::printForm(d, 0, 12, 3, 12, 5, u"F1"), 0);
  ASSERT_EQ(settings::setLogic(d, 0), 0);
  EXPECT_EQ(lastJob(), escaped("\x02L\r\nrF1\r\nA1\r\nD123\r\n^05\r\nQ0012\r\n:0002\r\nE\r\n"));
}

struct ListCase {
  const char16_t* list;
  const char* lines;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter; without it a
// case would be shown as raw bytes of pointers.
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << escaped(c.lines);
}

class FormLists : public JobTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FormLists, GiveTheirRecallLines) {
  ASSERT_EQ(settings::printForm(d, 0, 1, 1, 1, 1, GetParam().list), 0);
  EXPECT_EQ(lastJob(), firstJob("", GetParam().lines));
}

// ListCase holds bare pointers, so the strings built at run time live at namespace scope, where
// they outlast the test parameters. They are defined above the instantiation because it takes
// their c_str().
const std::u16string kLong120(120, u'n');
const std::u16string kLongList = kLong120 + u",X";
const std::u16string kName99 = std::u16string(99, u'm') + u",Y";
// 26 letters, the two characters ";," and 3 more letters make 31 as written. The refusal test uses
// the same name with one more letter.
const std::u16string kEscaped31 = u"abcdefghijklmnopqrstuvwxyz;,abc,Z";
const std::string kLongLines = "r" + std::string(120, 'n') + ",X\r\n";
const std::string kName99Lines = "r" + std::string(99, 'm') + "\r\nrY\r\n";

// "A;,,B" is read as "A", an escaped comma, a separator and "B", giving rA, and rB. A ";" before
// anything but a comma is kept as it is, and one comma at the end adds no empty name.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormLists,
    ::testing::Values(
        ListCase{u"AB;,CD,EF", "rAB,CD\r\nrEF\r\n"}, ListCase{u"A,", "rA\r\n"},
        ListCase{u"A;,", "rA,\r\n"}, ListCase{u"A;,B;,C", "rA,B,C\r\n"},
        ListCase{u"A;,,B", "rA,\r\nrB\r\n"}, ListCase{u"A;B,C", "rA;B\r\nrC\r\n"},
        // A name of 100 or more characters takes the rest of the list, commas included.
        ListCase{kLongList.c_str(), kLongLines.c_str()},
        ListCase{kName99.c_str(), kName99Lines.c_str()},
        // A name with an escaped comma may be 31 characters long as written.
        ListCase{kEscaped31.c_str(), "rabcdefghijklmnopqrstuvwxyz,abc\r\nrZ\r\n"},
        // Names are narrowed: the list ends before its first character above U+00FF.
        ListCase{u"\u00C4,B\u4E2D,C", "r\xC4\r\nrB\r\n"}));

TEST_F(JobTest, PrintFormRefusalsLeaveTheLabelAsItWas) {
  // Leaves a format line in the label head, so the loop can see whether a refused call changed or
  // cleared it.
  ASSERT_EQ(settings::setDarkness(d, 3), 0);
  const std::u16string escaped32 = u"abcdefghijklmnopqrstuvwxyz;,abcd,Z";
  std::u16string tooMany;
  // Ten names of 99 characters give ten recall lines of 102 bytes, 1020 in all, more than the 1000
  // or so that the head can hold. Nine would fit.
  for (int i = 0; i < 10; ++i) tooMany += std::u16string(99, u'a' + i) + u",";
  // The name with a line break is refused because it would end its recall line early and put "E"
  // on a line of its own, which is how a label ends. In "A;,B,,C" the first comma is escaped, and
  // the next two leave an empty name.
  struct {
    int dotsA, dotsB, quantity, copies;
    const char16_t* list;
    int code;
  } cases[] = {
      {1, 1, 0, 1, u"A", 2281},
      {1, 1, 10000, 1, u"A", 2281},
      {1, 1, 1, 0, u"A", 2281},
      {1, 1, 1, 100, u"A", 2281},
      {0, 1, 1, 1, u"A", 2281},
      {1, 0, 1, 1, u"A", 2281},
      {1, 1, 1, 1, nullptr, 2281},
      {1, 1, 1, 1, u"", 2281},
      {1, 1, 1, 1, u"A\r\nE", 2281},
      {1, 1, 1, 1, escaped32.c_str(), 2281},
      {1, 1, 1, 1, u"A,,B", 2282},
      {1, 1, 1, 1, u",,", 2282},
      {1, 1, 1, 1, u"A;,B,,C", 2282},
      // Recall lines that do not fit the label head.
      {1, 1, 1, 1, tooMany.c_str(), 3081},
  };
  test::Messages& m = showMessages();
  for (const auto& c : cases) {
    EXPECT_EQ(settings::printForm(d, 0, c.dotsA, c.dotsB, c.quantity, c.copies, c.list), c.code);
    EXPECT_EQ(d.set_buf.view(), "\x02L\r\nH03\r\n");
    EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  }
  EXPECT_TRUE(t.rec->writes.empty());
  ASSERT_EQ(m.shown.size(), std::size(cases));
  // The indexes follow the rows above: 10 is "A,,B" and 13 the list that is too long. A row
  // inserted before them shifts both.
  EXPECT_EQ(m.shown[0].text, L"Variable is error!");
  EXPECT_EQ(m.shown[10].text, L"Two ',' of FORM's form_name cann't link together.");
  EXPECT_EQ(m.shown[10].caption, L"K_Print_Form()");
  EXPECT_EQ(m.shown[13].text, L"The buffer is full.");
}

TEST_F(JobTest, PrintFormLeavesTheAfterLabelCommandsForTheNextLabel) {
  // Queued to travel after the end line of a label. The form's job must not carry it, and the
  // plain job after it must.
  ASSERT_EQ(putAfter(d, "\x02xAGold\r\n", L"test"), 0);
  ASSERT_EQ(settings::printForm(d, 0, 1, 1, 1, 1, u"A"), 0);
  EXPECT_EQ(lastJob(), firstJob("", "rA\r\n"));
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(lastJob(), escaped("\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n\x02xAGold\r\n"));
}

TEST_F(JobTest, PrintFormShortWriteIsSentOnceWhenRetried) {
  t.rec->shortBy = 1;
  t.rec->shortWrites = 1;
  EXPECT_EQ(settings::printForm(d, 0, 1, 1, 1, 1, u"A"), 1000);
  ASSERT_EQ(settings::printForm(d, 0, 1, 1, 1, 1, u"A"), 0);
  // The retried job is complete, starts with the opening command and holds the recall line once,
  // although the short write had already sent part of it.
  EXPECT_EQ(lastJob(), firstJob("", "rA\r\n"));
}

// A file in the test's temporary folder, removed at the end.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    // The process id keeps parallel runs apart and the counter keeps files within one run apart.
    path_ = std::filesystem::temp_directory_path() /
            ("kova-form-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before anyone uses its path.
    std::ofstream(path_, std::ios::binary) << bytes;
    // Kept as a member because the tests pass path().c_str() on; the pointer stays valid as long
    // as the object.
    path16_ = path_.u16string();
  }
  ~TempFile() { std::filesystem::remove(path_); }
  const std::u16string& path() const { return path16_; }

 private:
  static inline int count_ = 0;
  std::filesystem::path path_;
  std::u16string path16_;
};

struct FormFile {
  const char* file;
  const char* kept;
};
void PrintTo(const FormFile& c, std::ostream* os) {
  *os << escaped(c.file);
}

class FormFiles : public JobTest, public ::testing::WithParamInterface<FormFile> {};

TEST_P(FormFiles, AreCutBeforeTheirQuantityOrEndLine) {
  const TempFile file(GetParam().file);
  ASSERT_EQ(settings::setForm(d, file.path().c_str(), u"F1", 2), 0);
  // The kept bytes follow the opening command directly, and the store line sBF1 comes after them:
  // s, B for module 2, then the name.
  EXPECT_EQ(escaped(std::string(d.send_buf.view())),
            escaped(std::string("\x02Q\r\n") + GetParam().kept + "sBF1\r\n"));
  // The length function is checked on the same bytes without a file.
  EXPECT_EQ(settings::formKeptLength(GetParam().file), std::string(GetParam().kept).size());
}

// In the fourth case the Q line is cut although an earlier E line follows it, since the search
// starts from the last end line. Without an end line the file is kept up to its last CR LF, so
// "a\r\nb\rc\n" leaves "a\r\n"; a file with no CR LF is kept whole.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormFiles,
    ::testing::Values(
        FormFile{"\x02L\r\nD11\r\n121100000200010ABC\r\nQ0002\r\nE\r\n",
                 "\x02L\r\nD11\r\n121100000200010ABC\r\n"},
        FormFile{"", ""},
        // The last end line counts; without a Q line the bytes before the end line are kept.
        FormFile{"\x02L\r\nE\r\nrec\r\nE\r\nafter", "\x02L\r\nE\r\nrec\r\n"},
        FormFile{"\x02L\r\nQ0001\r\nE\r\nX\r\nE\r\n", "\x02L\r\n"},
        // A "Q" not followed by a digit, or not at the start of a line, is no Q line.
        FormFile{"L\r\nQX\r\naQ1\r\nE\r\n", "L\r\nQX\r\naQ1\r\n"},
        // An "E" must stand between LF and CR inside the file.
        FormFile{"E\r\nabc\r\nxE\r\n\nE", "E\r\nabc\r\nxE\r\n"},
        FormFile{"no line end", "no line end"}, FormFile{"a\r\nb\rc\n", "a\r\n"}));

TEST_F(JobTest, SetFormRefusals) {
  const TempFile file("\x02L\r\nE\r\n");
  // 196 characters is the longest name accepted: with "sA" and CR LF the store line is 200 bytes.
  const std::u16string name196(196, u'n');
  const std::u16string name197(197, u'n');
  ASSERT_EQ(settings::setForm(d, file.path().c_str(), name196.c_str(), 1), 0);
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n\x02L\r\nsA" + std::string(196, 'n') + "\r\n");
  // Back to the 4 bytes of the opening command, the state that each refusal below must leave.
  d.send_buf.rollback(4);
  const std::u16string missing = file.path() + u".missing";
  // Bad arguments, a null path among them, give 2521. An empty path, a missing file and a folder
  // count as files that cannot be opened and give 2522.
  struct {
    const char16_t *path, *name;
    int module, code;
  } cases[] = {
      {file.path().c_str(), u"F1", 3, 2521},
      {file.path().c_str(), u"F1", 0, 2521},
      {file.path().c_str(), u"", 1, 2521},
      {file.path().c_str(), nullptr, 1, 2521},
      {file.path().c_str(), name197.c_str(), 1, 2521},
      {file.path().c_str(), u"F\r\n", 1, 2521},
      {nullptr, u"F1", 1, 2521},
      {missing.c_str(), u"F1", 1, 2522},
      {u"", u"F1", 1, 2522},
      {u"/", u"F1", 1, 2522},
  };
  test::Messages& m = showMessages();
  for (const auto& c : cases) {
    EXPECT_EQ(settings::setForm(d, c.path, c.name, c.module), c.code);
    EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  }
  ASSERT_EQ(m.shown.size(), std::size(cases));
  EXPECT_EQ(m.shown[0].text, L"Variable is error!.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_Form()");
  EXPECT_EQ(m.shown[7].text, L"Cannot open Form file.");
}

TEST_F(JobTest, InitialSettingPassesTextsAndFilesUnchanged) {
  // The length is given because the bytes contain a zero, where a plain literal would end: 5 bytes
  // of command and 3 that are not text.
  const std::string bytes("\x02KZ\r\n\x00\xFF\x1B", 8);
  const TempFile file(bytes);
  ASSERT_EQ(settings::initialSetting(d, 0, u"\x02m\r\nabc"), 0);
  // U+00E9 fits one byte and is written as E9. The text ends before the first character that does
  // not fit, so the "y" is dropped too.
  ASSERT_EQ(settings::initialSetting(d, 0, u"\u00E9x\u4E2Dy"), 0);
  ASSERT_EQ(settings::initialSetting(d, 1, file.path().c_str()), 0);
  // The three pieces follow one another with nothing between them, not even a line end after
  // "abc".
  EXPECT_EQ(escaped(std::string(d.send_buf.view())), escaped("\x02Q\r\n\x02m\r\nabc\xE9x" + bytes));

  test::Messages& m = showMessages();
  const std::u16string missing = file.path() + u".missing";
  EXPECT_EQ(settings::initialSetting(d, 2, u"x"), 2221);
  EXPECT_EQ(settings::initialSetting(d, -1, u"x"), 2221);
  EXPECT_EQ(settings::initialSetting(d, 0, u""), 2221);
  EXPECT_EQ(settings::initialSetting(d, 1, nullptr), 2221);
  EXPECT_EQ(settings::initialSetting(d, 1, missing.c_str()), 2222);
  ASSERT_EQ(m.shown.size(), 5u);
  EXPECT_EQ(m.shown[0].caption, L"K_Initial_Setting()");
  EXPECT_EQ(m.shown[4].text, L"Cannot open form file.");
}

}  // namespace
}  // namespace kova
