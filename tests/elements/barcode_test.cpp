// Linear barcode records: the symbology rules of every type letter, the order of the refusals,
// the narrowing of the data, and the MORVELL variant.
#include "elements/barcode.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "support/label_job.h"

namespace kova {
namespace {

using LabelTest = test::LabelJob;

// One job collects all five records, so the single comparison at the end checks their order as
// well as their fields.
TEST_F(LabelTest, BarcodeWorkedExamples) {
  // Arguments give x before y and narrow before wide, while the record writes the second of each
  // pair first: 1, E, wide 5, narrow 2, height 100, row 0050, column 0100, then the data.
  ASSERT_EQ(elements::prnBarcode(d, 100, 50, 1, 'E', 2, 5, 100, 'N', 0, u"12345"), 0);
  // Mode A with amount 1 adds a line of its own after the barcode record, +01, padded to two
  // digits.
  ASSERT_EQ(elements::prnBarcode(d, 20, 30, 1, 'B', 1, 3, 80, 'A', 1, u"01234567890"), 0);
  // A width above 9 is written as a letter, A for 10, so wide 12 becomes C. The type V comes out
  // as v.
  ASSERT_EQ(elements::prnBarcode(d, 5, 5, 2, 'V', 0, 12, 50, 'N', 0, u"A"), 0);
  // Kind 5 refers to the variable V1 as @V1. With type E the data 12 is written before the
  // reference; the next call, the same but for type A, leaves the data out.
  ASSERT_EQ(elements::prnBarcodeMorvell(d, 100, 50, 1, 'E', 2, 5, 100, 'N', 0, u"12", 5, u"V1", u"",
                                        0, 0),
            0);
  ASSERT_EQ(elements::prnBarcodeMorvell(d, 100, 50, 1, 'A', 2, 5, 100, 'N', 0, u"12", 5, u"V1", u"",
                                        0, 0),
            0);
  EXPECT_EQ(printed(), jobWith("1E521000050010012345\r\n"
                               "1B310800030002001234567890\r\n+01\r\n"
                               "2vC005000050005A\r\n"
                               "1E521000050010012@V1\r\n"
                               "1A5210000500100@V1\r\n"));
}

// One row of the symbology table: a type letter and data, with the result they must give. The
// other arguments are fixed in the test body, so only the type and data rules can cause a refusal.
struct TypeCase {
  char type;
  // Must not be null, because the test walks it up to its NUL to build the expected record.
  const char16_t* data;  // ASCII text
  int code;              // 0: accepted
  char written;          // the record type written when accepted
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TypeCase. It labels a failing row by type and code in place of a byte dump.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.type << " " << c.code;
}

class BarcodeTypes : public LabelTest, public ::testing::WithParamInterface<TypeCase> {};

// Each row runs with a fixture of its own, so a record left by one row cannot hide the result of
// another.
TEST_P(BarcodeTypes, FollowTheRulesOfTheirSymbology) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(elements::prnBarcode(d, 0, 0, 1, c.type, 1, 2, 10, 'N', 0, c.data), c.code);
  // Wide 2, narrow 1, height 010, row 0000, column 0000, then the data.
  std::string record;
  if (c.code == 0) {
    // Takes the written letter and not the one passed in, since the two differ for P, which
    // becomes p, and V, which becomes v.
    record = std::string("1") + c.written + "2101000000000";
    for (const char16_t* p = c.data; *p; ++p) record += static_cast<char>(*p);
    record += "\r\n";
  }
  // For a refused row the record is still empty here, so this also proves that a refusal appends
  // nothing to the job.
  EXPECT_EQ(printed(), jobWith(record));
}

// Where a type has both rules, the length code is one above the character code, as 2343 and 2342
// for UPC-A. Rows for a wrong character keep a permitted length, such as 0123456789A with its 11
// characters, or the length refusal would come first.
INSTANTIATE_TEST_SUITE_P(
    Barcode, BarcodeTypes,
    ::testing::Values(
        // Types without rules take any data and keep their letter as given.
        TypeCase{'A', u"any 1", 0, 'A'}, TypeCase{'e', u"x", 0, 'e'}, TypeCase{'H', u"", 0, 'H'},
        TypeCase{'i', u"x", 0, 'i'}, TypeCase{'O', u"x", 0, 'O'}, TypeCase{'t', u"x", 0, 't'},
        // UPC-A: 11 digits; the length is checked before the characters.
        TypeCase{'b', u"01234567890", 0, 'b'}, TypeCase{'B', u"0123456789", 2343, 0},
        TypeCase{'b', u"0123456789A", 2342, 0}, TypeCase{'B', u"12a", 2343, 0},
        // UPC-E, EAN-13, EAN-8, UPC2, UPC5, the two UCC/EAN Code 128 forms.
        TypeCase{'C', u"123456", 0, 'C'}, TypeCase{'c', u"12345", 2345, 0},
        TypeCase{'C', u"12345X", 2344, 0}, TypeCase{'F', u"123456789012", 0, 'F'},
        TypeCase{'f', u"1234567890123", 2348, 0}, TypeCase{'F', u"12345678901X", 2347, 0},
        TypeCase{'G', u"1234567", 0, 'G'}, TypeCase{'g', u"12345678", 2350, 0},
        TypeCase{'G', u"123456X", 2349, 0}, TypeCase{'M', u"12", 0, 'M'},
        TypeCase{'m', u"1", 2356, 0}, TypeCase{'M', u"1a", 2355, 0},
        TypeCase{'N', u"12345", 0, 'N'}, TypeCase{'n', u"1234", 2358, 0},
        TypeCase{'N', u"1234a", 2357, 0}, TypeCase{'Q', u"1234567890123456789", 0, 'Q'},
        TypeCase{'q', u"123456789012345678", 2361, 0},
        TypeCase{'Q', u"123456789012345678X", 2360, 0},
        TypeCase{'R', u"123456789012345678", 0, 'R'}, TypeCase{'r', u"12345678901234567", 2363, 0},
        TypeCase{'R', u"12345678901234567X", 2362, 0},
        // Digits only, any length (empty data passes the digit rule).
        TypeCase{'D', u"", 0, 'D'}, TypeCase{'d', u"12a", 2346, 0}, TypeCase{'J', u"0099", 0, 'J'},
        TypeCase{'j', u"x", 2351, 0}, TypeCase{'L', u"x", 2354, 0}, TypeCase{'s', u"1a", 2364, 0},
        TypeCase{'S', u"123", 0, 'S'},
        // PLESSEY: at most 14 digits.
        TypeCase{'K', u"", 0, 'K'}, TypeCase{'k', u"12345678901234", 0, 'k'},
        TypeCase{'K', u"123456789012345", 2353, 0}, TypeCase{'K', u"12a", 2352, 0},
        // POSTNET and FIM are written in lower case.
        TypeCase{'p', u"12345", 0, 'p'}, TypeCase{'P', u"12345", 0, 'p'},
        TypeCase{'P', u"12a", 2359, 0}, TypeCase{'V', u"D", 0, 'v'}, TypeCase{'v', u"A", 0, 'v'},
        TypeCase{'V', u"a", 2365, 0}, TypeCase{'V', u"AB", 2366, 0}, TypeCase{'V', u"", 2366, 0},
        // Letters without a symbology, characters between Z and a, digits, control bytes.
        TypeCase{'U', u"1", 2367, 0}, TypeCase{'u', u"1", 2367, 0}, TypeCase{'W', u"1", 2367, 0},
        TypeCase{'Z', u"1", 2367, 0}, TypeCase{'w', u"1", 2367, 0}, TypeCase{'z', u"1", 2367, 0},
        TypeCase{'[', u"1", 2367, 0}, TypeCase{'`', u"1", 2367, 0}, TypeCase{'0', u"1", 2367, 0},
        TypeCase{'\r', u"1", 2367, 0}));

// Fields stand in the argument order of prnBarcode, narrow before wide, so that a row reads like
// the call it makes.
struct Refusal {
  int x, y, rotation;
  char type;
  int narrow, wide, height;
  char mode;
  int amount;
  const char16_t* data;
  int code;
};
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.code << " type " << c.type << " mode " << c.mode;
}

class BarcodeRefusals : public LabelTest, public ::testing::WithParamInterface<Refusal> {};

// The unchanged job matters as much as the code: a record written before a later check failed
// would show up in the printed text.
TEST_P(BarcodeRefusals, ComeInTheirOrderAndAppendNothing) {
  const Refusal& c = GetParam();
  EXPECT_EQ(elements::prnBarcode(d, c.x, c.y, c.rotation, c.type, c.narrow, c.wide, c.height,
                                 c.mode, c.amount, c.data),
            c.code);
  EXPECT_EQ(printed(), jobWith(""));
}

// The early rows break one argument each, mostly by one step past its limit: 10000 for a position,
// 26 for a width, 1000 for a height, 100 for the amount. The last rows combine faults to show
// which check wins: type U with mode M gives 2367, not 2370. Empty data fails the digit test of
// mode C, although digit-only types such as D accept it.
INSTANTIATE_TEST_SUITE_P(
    Barcode, BarcodeRefusals,
    ::testing::Values(Refusal{-1, 0, 1, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, -1, 1, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{10000, 0, 1, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 10000, 1, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 0, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 5, 'A', 1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 26, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 1, 26, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', -1, 1, 1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 1, 1, 1000, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 1, 1, -1, 'N', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'N', 100, u"1", 2341},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'N', 0, nullptr, 2341},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'N', 0, u"1\r\n1", 2341},
                      // range, then type and data rules, then mode, then the digit test
                      Refusal{-1, 0, 1, 'U', 1, 1, 1, 'M', 0, u"1", 2341},
                      Refusal{0, 0, 1, 'U', 1, 1, 1, 'M', 0, u"1", 2367},
                      Refusal{0, 0, 1, 'B', 1, 1, 1, 'M', 0, u"1", 2343},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'M', 0, u"12A", 2370},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'A', 0, u"12A", 2368},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'c', 0, u"12A", 2369},
                      Refusal{0, 0, 1, 'A', 1, 1, 1, 'C', 0, u"", 2369}));

// Covers the ends of the ranges: width 25 is written as P, 9 stays a digit and 10 becomes A, while
// zero widths and height are accepted. Modes a and A need digits, but b and D take the data X.
TEST_F(LabelTest, BarcodeWidthsIncrementsAndNarrowing) {
  ASSERT_EQ(elements::prnBarcode(d, 0, 0, 1, 'A', 25, 25, 999, 'a', 7, u"00012"), 0);
  ASSERT_EQ(elements::prnBarcode(d, 0, 0, 1, 'A', 9, 10, 0, 'b', 0, u"X"), 0);
  ASSERT_EQ(elements::prnBarcode(d, 0, 0, 1, 'A', 0, 0, 0, 'D', 99, u"X"), 0);
  // The data is cut before its first character above U+00FF; U+00E9 stays one byte.
  ASSERT_EQ(elements::prnBarcode(d, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, u"\u00E9B\u4E2DCD"), 0);
  // The last literal is split after \xE9 because B is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  EXPECT_EQ(printed(), jobWith("1APP9990000000000012\r\n+07\r\n"
                               "1AA900000000000X\r\n>00\r\n"
                               "1A0000000000000X\r\n<99\r\n"
                               "1A1100100000000\xE9"
                               "B\r\n"));
}

// Type E writes the data itself and then what the kind adds; type A writes only the addition. For
// kind 1 and data 7 that is 7@V1 against @V1. Kinds 1 and 2 also put a line defining the variable
// before the barcode record.
TEST_F(LabelTest, BarcodeMorvellDataKindsAndTypeE) {
  ASSERT_EQ(core::setCodePage(d, 936), 0);
  struct {
    char type;
    int kind;
    const char16_t* data;
    const char* record;
  } cases[] = {
      // No symbology checks: any type, any data length.
      {'Z', 0, u"123456789012345678901234", "1Z2110000000000123456789012345678901234\r\n"},
      {'E', 0, u"7", "1E21100000000007\r\n"},
      {'E', 3, u"7", "1E21100000000007\x02T7\r\n"},
      {'e', 4, u"7", "1e21100000000007\x02T7\r\n"},
      {'A', 3, u"7", "1A2110000000000\x02T7\r\n"},
      {'E', 1, u"7", "\"V1Count\"-1\r\n1E21100000000007@V1\r\n"},
      {'A', 2, u"7", "\"V1Count\"\r\n1A2110000000000@V1\r\n"},
      {'A', 5, nullptr, "1A2110000000000@V1\r\n"},
      // The data goes through the code page (here GBK), the name through the one-byte narrowing.
      {'A', 0, u"\u4E2D", "1A2110000000000\xD6\xD0\r\n"},
  };
  std::string records;
  for (const auto& c : cases) {
    // Mode Q and amount 999 would be refused by prnBarcode; here they are accepted and leave no
    // trace in the record. The final -1 appears only in the definition line of kind 1.
    ASSERT_EQ(elements::prnBarcodeMorvell(d, 0, 0, 1, c.type, 1, 2, 100, 'Q', 999, c.data, c.kind,
                                          u"V1", u"Count", 0, -1),
              0)
        << c.type << c.kind;
    records += c.record;
  }
  // The expected bytes D6 D0 remain GBK although the page is 1252 again before the job is read, so
  // the data must be converted during the call and not at printing.
  ASSERT_EQ(core::setCodePage(d, 1252), 0);
  EXPECT_EQ(printed(), jobWith(records));
}

// Every fault gives the one code 2341, even a carriage return as type, for which prnBarcode
// returns 2367. Null data is refused for type E with kind 5, while type A accepts it there because
// it does not write the data. A null name or text is refused even with kind 5, which writes no
// definition line.
TEST_F(LabelTest, BarcodeMorvellRefusals) {
  struct {
    char type;
    int height, kind;
    const char16_t *data, *name, *text;
  } cases[] = {
      {'A', 1000, 0, u"1", u"N", u"T"}, {'A', 1, 6, u"1", u"N", u"T"},
      {'A', 1, 0, nullptr, u"N", u"T"}, {'E', 1, 5, nullptr, u"N", u"T"},
      {'A', 1, 5, u"1", nullptr, u"T"}, {'A', 1, 5, u"1", u"N", nullptr},
      {'\r', 1, 0, u"1", u"N", u"T"},   {'\0', 1, 0, u"1", u"N", u"T"},
      {'A', 1, 0, u"1\n", u"N", u"T"},  {'A', 1, 1, u"1", u"N", u"T\r"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(elements::prnBarcodeMorvell(d, 0, 0, 1, c.type, 1, 1, c.height, 'N', 0, c.data,
                                          c.kind, c.name, c.text, 0, 0),
              2341)
        << c.kind;
  EXPECT_EQ(printed(), jobWith(""));
}

}  // namespace
}  // namespace kova
