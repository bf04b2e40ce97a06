// Resident-font text records, their refusals, and the code page of their data.
#include "elements/text.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "support/label_job.h"

namespace kova {
namespace {

using LabelTest = test::LabelJob;

struct TextCase {
  int x, y, rotation, font, size, hmul, vmul;
  char mode;
  int amount;
  const char16_t* data;
  const char* record;
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << test::escaped(c.record);
}

class TextRecords : public LabelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextRecords, AreWrittenByteForByte) {
  const TextCase& c = GetParam();
  ASSERT_EQ(elements::prnText(d, c.x, c.y, c.rotation, c.font, c.size, c.hmul, c.vmul, c.mode,
                              c.amount, c.data),
            0);
  EXPECT_EQ(printed(), jobWith(c.record));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextRecords,
    ::testing::Values(
        TextCase{10, 20, 1, 2, 0, 1, 1, 'N', 0, u"ABC", "121100000200010ABC\r\n"},
        TextCase{40, 150, 3, 9, 12, 10, 2, 'A', 1, u"No.007", "39A201201500040No.007\r\n+01\r\n"},
        TextCase{0, 0, 1, 1, 0, 1, 1, 'm', 0, u"X", "M\r\n111100000000000X\r\nM\r\n"},
        // Multipliers 0, 9, 10 and 24; the largest position.
        TextCase{9999, 9999, 4, 0, 0, 0, 9, 'n', 0, u"a", "400900099999999a\r\n"},
        TextCase{1, 2, 2, 3, 0, 10, 24, 'N', 0, u"a", "23AO00000020001a\r\n"},
        // Font 8 ignores its size; font 9 writes three digits; fonts 11 and 12 "00" and a digit.
        TextCase{0, 0, 1, 8, 500, 1, 1, 'N', 0, u"F", "181100000000000F\r\n"},
        TextCase{0, 0, 1, 9, 7, 1, 1, 'N', 0, u"F", "191100700000000F\r\n"},
        TextCase{0, 0, 1, 11, 5, 1, 1, 'N', 0, u"F", "1:1100500000000F\r\n"},
        TextCase{0, 0, 1, 12, 9, 1, 1, 'N', 0, u"F", "1;1100900000000F\r\n"},
        // The serial-increment lines; A and C need a last digit, B and D do not.
        TextCase{0, 0, 1, 1, 0, 1, 1, 'a', 5, u"A12", "111100000000000A12\r\n+05\r\n"},
        TextCase{0, 0, 1, 1, 0, 1, 1, 'B', 0, u"AB", "111100000000000AB\r\n>00\r\n"},
        TextCase{0, 0, 1, 1, 0, 1, 1, 'c', 99, u"9", "1111000000000009\r\n-99\r\n"},
        TextCase{0, 0, 1, 1, 0, 1, 1, 'd', 10, u"Z", "111100000000000Z\r\n<10\r\n"},
        // The data goes in unchanged, empty data included.
        TextCase{0, 0, 1, 1, 0, 1, 1, 'N', 0, u"", "111100000000000\r\n"},
        TextCase{0, 0, 1, 1, 0, 1, 1, 'N', 0, u"\"@,;", "111100000000000\"@,;\r\n"}));

struct Refusal {
  int x, y, rotation, font, size, hmul, vmul;
  char mode;
  int amount;
  const char16_t* data;
  int code;
};
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.code << " font " << c.font << " mode " << c.mode;
}

class TextRefusals : public LabelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TextRefusals, ReturnTheirCodeAndAppendNothing) {
  const Refusal& c = GetParam();
  EXPECT_EQ(elements::prnText(d, c.x, c.y, c.rotation, c.font, c.size, c.hmul, c.vmul, c.mode,
                              c.amount, c.data),
            c.code);
  EXPECT_EQ(d.command_buf.len(), 0u);
  EXPECT_EQ(printed(), jobWith(""));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextRefusals,
    ::testing::Values(
        Refusal{-1, 0, 1, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, -1, 1, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        // Positions wider than their four-digit fields.
        Refusal{10000, 0, 1, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 10000, 1, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 0, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 5, 1, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 1, 0, 25, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 1, 0, 1, -1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 13, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, -1, 0, 1, 1, 'N', 0, u"1", 2381},
        // Font 10 has no font character; fonts 11 and 12 have one digit of size.
        Refusal{0, 0, 1, 10, 0, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 11, 10, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 12, 999, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 9, 1000, 1, 1, 'N', 0, u"1", 2381},
        Refusal{0, 0, 1, 9, -1, 1, 1, 'N', 0, u"1", 2381},
        // The amount is checked in every mode.
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', 150, u"1", 2381},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', -1, u"1", 2381},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', 0, nullptr, 2381},
        // A line break in the data would end the record and start another command.
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', 0, u"A\r\nE", 2381},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', 0, u"A\n", 2381},
        // So would an STX start one (STX "T" takes the data of a field).
        Refusal{0, 0, 1, 1, 0, 1, 1, 'N', 0, u"A\x02TB", 2381},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'E', 0, u"1", 2384},
        Refusal{0, 0, 1, 1, 0, 1, 1, '\0', 0, u"1", 2384},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'A', 0, u"12A", 2382},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'c', 0, u"12A", 2383},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'A', 0, u"", 2382},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'C', 0, u"", 2383},
        // A range error comes before a mode error, a mode error before the digit test.
        Refusal{-1, 0, 1, 1, 0, 1, 1, 'E', 0, u"A", 2381},
        Refusal{0, 0, 1, 1, 0, 1, 1, 'E', 0, u"A", 2384}));

TEST_F(LabelTest, TextRefusalIsShownWithItsCaption) {
  test::Messages& m = showMessages();
  EXPECT_EQ(elements::prnText(d, 0, 0, 1, 1, 0, 1, 1, 'A', 0, u"x"), 2382);
  EXPECT_EQ(elements::prnTextMorvell(d, 0, 0, 9, 1, 0, 1, 1, 'N', 0, u"x", 0, u"", u"", 0, 0),
            2381);
  ASSERT_EQ(m.shown.size(), 2u);
  EXPECT_EQ(m.shown[0].text, L"The data must be numeric.");
  EXPECT_EQ(m.shown[0].caption, L"K_Prn_Text()");
  EXPECT_EQ(m.shown[0].style, 48);
  EXPECT_EQ(m.shown[1].text, L"Variable is error!");
  EXPECT_EQ(m.shown[1].caption, L"K_Prn_Text_MORVELL()");
}

struct MorvellCase {
  int kind;
  const char16_t* data;
  const char16_t* name;
  int step;
  const char* lines;
};
void PrintTo(const MorvellCase& c, std::ostream* os) {
  *os << test::escaped(c.lines);
}

class TextMorvell : public LabelTest, public ::testing::WithParamInterface<MorvellCase> {};

TEST_P(TextMorvell, WritesTheDataKind) {
  const MorvellCase& c = GetParam();
  // The mode, amount and argument 14 are not used: no increment line, no check.
  ASSERT_EQ(elements::prnTextMorvell(d, 10, 20, 1, 2, 0, 1, 1, 'A', 500, c.data, c.kind, c.name,
                                     u"Count", -7, c.step),
            0);
  EXPECT_EQ(printed(), jobWith(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextMorvell,
    ::testing::Values(MorvellCase{1, u"ABC", u"V1", 2, "\"V1Count\"+2\r\n121100000200010@V1\r\n"},
                      MorvellCase{1, u"ABC", u"V1", -3, "\"V1Count\"-3\r\n121100000200010@V1\r\n"},
                      MorvellCase{1, u"ABC", u"V1", 0, "\"V1Count\"0\r\n121100000200010@V1\r\n"},
                      MorvellCase{2, u"ABC", u"V1", 9, "\"V1Count\"\r\n121100000200010@V1\r\n"},
                      MorvellCase{0, u"ABC", u"V1", 9, "121100000200010ABC\r\n"},
                      MorvellCase{3, u"ABC", u"V1", 9, "121100000200010\x02TABC\r\n"},
                      MorvellCase{4, u"ABC", u"V1", 9, "121100000200010\x02TABC\r\n"},
                      MorvellCase{5, u"ABC", u"V1", 9, "121100000200010@V1\r\n"},
                      // Data is not needed where the kind does not write it.
                      MorvellCase{5, nullptr, u"V1", 9, "121100000200010@V1\r\n"},
                      // The name is cut before its first character above U+00FF, in both places.
                      MorvellCase{1, u"ABC", u"V\u00E9\u4E2D1", 1,
                                  "\"V\xE9"
                                  "Count\"+1\r\n121100000200010@V\xE9\r\n"}));

TEST_F(LabelTest, TextMorvellRefusals) {
  struct {
    int font, size, kind;
    const char16_t *data, *name, *text;
  } cases[] = {
      {10, 0, 0, u"A", u"N", u"T"},    {11, 10, 0, u"A", u"N", u"T"},
      {1, 0, 6, u"A", u"N", u"T"},     {1, 0, -1, u"A", u"N", u"T"},
      {1, 0, 0, nullptr, u"N", u"T"},  {1, 0, 3, nullptr, u"N", u"T"},
      {1, 0, 5, u"A", nullptr, u"T"},  {1, 0, 5, u"A", u"N", nullptr},
      {1, 0, 0, u"A\r\n", u"N", u"T"}, {1, 0, 1, u"A", u"N\r\nE", u"T"},
      {1, 0, 2, u"A", u"N", u"T\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(elements::prnTextMorvell(d, 0, 0, 1, c.font, c.size, 1, 1, 'N', 0, c.data, c.kind,
                                       c.name, c.text, 0, 0),
              2381)
        << c.font << " " << c.kind;
  }
  EXPECT_EQ(elements::prnTextMorvell(d, 10000, 0, 1, 1, 0, 1, 1, 'N', 0, u"A", 0, u"", u"", 0, 0),
            2381);
  EXPECT_EQ(printed(), jobWith(""));
}

TEST_F(LabelTest, TextDataTakesTheSelectedCodePage) {
  // Windows-1252 by default: the euro sign and accented letters are one byte each, a character
  // the page lacks becomes "?".
  ASSERT_EQ(elements::prnText(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u"\u20AC\u00E9\u4E2D!"), 0);
  ASSERT_EQ(core::setCodePage(d, 936), 0);
  ASSERT_EQ(elements::prnText(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u"\u4E2D\u6587"), 0);
  ASSERT_EQ(
      elements::prnTextMorvell(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u"\u4E2D", 3, u"N", u"T", 0, 0), 0);
  EXPECT_EQ(printed(), jobWith("111100000000000\x80\xE9?!\r\n"
                               "111100000000000\xD6\xD0\xCE\xC4\r\n"
                               "111100000000000\x02T\xD6\xD0\r\n"));
  ASSERT_EQ(core::setCodePage(d, 1252), 0);
}

}  // namespace
}  // namespace kova
