// Text conversions: the code page of text records, UTF-8, and the one-byte narrowing.
#include "core/text.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/unicode.h"
#include "support/escape.h"

namespace kova {
namespace {

using test::escaped;

TEST(CodePage, DefaultIsWindows1252WithQuestionMarks) {
  Driver d;
  EXPECT_EQ(escaped(toAnsi(d, u"ABC \u00E9\u00C4\u20AC")), "ABC \\xE9\\xC4\\x80");
  EXPECT_EQ(toAnsi(d, u"\u4E2D\u6587x"), "??x");
  // A surrogate pair is one character and becomes one "?"; a lone surrogate too.
  std::u16string lone = u"a\U0001F600b";
  lone += char16_t{0xD800};
  lone += u"c";
  EXPECT_EQ(toAnsi(d, lone), "a?b?c");
  EXPECT_EQ(toAnsi(d, u""), "");
}

TEST(CodePage, CompositeCheckComposesBaseAndMark) {
  Driver d;
  // e + combining acute is the precomposed letter the code page holds.
  EXPECT_EQ(escaped(toAnsi(d, u"e\u0301A\u0308")), "\\xE9\\xC4");
  // A composition the code page lacks keeps the base; the mark becomes "?".
  EXPECT_EQ(toAnsi(d, u"q\u0301"), "q?");
}

TEST(CodePage, OtherCodePages) {
  struct Case {
    int page;
    std::u16string text;
    const char* bytes;
  };
  const Case cases[] = {
      {936, u"\u4E2D\u6587", "\\xD6\\xD0\\xCE\\xC4"},
      {932, u"\u65E5\\~", "\\x93\\xFA\\\\~"},  // backslash and tilde stay ASCII
      {949, u"\uD55C", "\\xC7\\xD1"},
      {950, u"\u4E2D", "\\xA4\\xA4"},
      {1251, u"\u0416", "\\xC6"},
      {1250, u"\u0158", "\\xD8"},
      {65001, u"\u00C4\u4E2D", "\\xC3\\x84\\xE4\\xB8\\xAD"},
  };
  for (const Case& c : cases) {
    Driver d;
    ASSERT_EQ(core::setCodePage(d, c.page), 0) << c.page;
    EXPECT_EQ(escaped(toAnsi(d, c.text)), c.bytes) << c.page;
  }
}

TEST(CodePage, UnsupportedCodePageIsRefusedAndNothingChanges) {
  Driver d;
  ASSERT_EQ(core::setCodePage(d, 936), 0);
  test::Messages m;
  m.attach(d);
  d.debug_dialog = 1;
  EXPECT_EQ(core::setCodePage(d, 437), 3082);
  EXPECT_EQ(core::setCodePage(d, 0), 3082);
  EXPECT_EQ(d.codepage.codePage(), 936);
  ASSERT_EQ(m.shown.size(), 2u);
  EXPECT_EQ(m.shown[0].text, L"The code page is not supported.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_CodePage()");
}

TEST(Utf8, ConvertKeepsTheTextUntilTheNextCall) {
  Driver d;
  const char* p = UTF8Convert(d, u"\u00C4b");
  EXPECT_STREQ(p,
               "\xC3\x84"
               "b");
  EXPECT_STREQ(UTF8Convert(d, u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_STREQ(UTF8Convert(d, nullptr), "");
}

TEST(Narrowing, StopsBeforeTheFirstCharacterAboveFF) {
  EXPECT_EQ(escaped(toLatin1(u"V1\u00FFx\u4E2Dtail")), "V1\\xFFx");
  EXPECT_EQ(toLatin1(u"\u0100"), "");
}

TEST(WideStrings, Utf32BecomesUtf16AndBack) {
  EXPECT_EQ(platform::wideToUtf16(L"A\u00C4\U0001F600"), u"A\u00C4\U0001F600");
  // Values that are no characters become the replacement character: beyond U+10FFFF and lone
  // surrogates in UTF-32 (Linux), unpaired surrogates in UTF-16 (Windows).
  if constexpr (sizeof(wchar_t) == 4) {
    const wchar_t bad[] = {0x41, static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(platform::wideToUtf16(bad), u"A\uFFFD\uFFFD");
  } else {
    const wchar_t bad[] = {0x41, static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800), 0x42,
                           0};
    EXPECT_EQ(platform::wideToUtf16(bad), u"A\uFFFD\uFFFDB");
  }
  EXPECT_EQ(platform::wideToUtf16(static_cast<const wchar_t*>(nullptr)), u"");
  EXPECT_EQ(platform::utf16ToWide(u"x\U0001F600"), L"x\U0001F600");
  EXPECT_EQ(platform::utf8ToUtf16("a\xC3\x84\xFF\xE4\xB8"), u"a\u00C4\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace kova
