// The growing and fixed buffers, and the two-digit writers.
#include <gtest/gtest.h>

#include <cstring>

#include "core/append.h"
#include "core/checks.h"
#include "core/connection.h"
#include "core/format.h"
#include "platform/digits.h"
#include "support/escape.h"

namespace kova {
namespace {

using test::Messages;
using test::RecordingDriver;

TEST(GrowingBuffer, AppendsKeepEarlierBytesAndGrowGeometrically) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  EXPECT_EQ(t.d.send_buf.view(), "\x02Q\r\n");
  // An empty append succeeds and adds nothing: the 4 bytes from the open stay 4.
  EXPECT_EQ(AppendToSend(t.d, "", 0), 0);
  EXPECT_EQ(t.d.send_buf.len(), 4u);
  std::string expected = "\x02Q\r\n";
  unsigned grows = 0;
  uint32_t cap = t.d.send_buf.capacity();
  for (int i = 0; i < 20000; ++i) {
    // Lengths run from 1 to 7 and letters from a to z, so a lost or misplaced chunk shows in the
    // final comparison. 20000 chunks give 79997 bytes.
    std::string chunk(1 + i % 7, static_cast<char>('a' + i % 26));
    ASSERT_EQ(AppendToSend(t.d, chunk), 0);
    expected += chunk;
    // A growth is seen as a changed capacity after an append.
    if (t.d.send_buf.capacity() != cap) ++grows;
    cap = t.d.send_buf.capacity();
  }
  EXPECT_EQ(t.d.send_buf.view(), expected);
  EXPECT_LE(grows, 12u);  // doubling: about log2(80000 / 256) growths, not one an append
}

TEST(GrowingBuffer, FailedGrowthKeepsTheBufferAndReports) {
  RecordingDriver t;
  Messages m;
  m.attach(t.d);
  t.d.debug_dialog = 1;
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  t.d.growing_limit = t.d.send_buf.capacity();  // the block may not grow any more
  const uint8_t* block = t.d.send_buf.data();
  // The buffer already holds 4 bytes, so a text as long as the whole capacity cannot fit without
  // growing, and the limit forbids that.
  EXPECT_EQ(AppendToSend(t.d, std::string(t.d.send_buf.capacity(), 'x')), 3070);
  EXPECT_EQ(t.d.send_buf.view(), "\x02Q\r\n");
  // The same address shows that the old block was kept and not released or replaced.
  EXPECT_EQ(t.d.send_buf.data(), block);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"Memory Alloc Failed.");
  EXPECT_EQ(m.shown[0].caption, L"On_WriteToBuffer()");
  // The limit holds for graph_buf too: one byte more than it is refused even when the buffer is
  // empty.
  EXPECT_EQ(AppendToGraph(t.d, std::string(t.d.growing_limit + 1, 'g')), 3070);
  EXPECT_EQ(t.d.graph_buf.len(), 0u);
}

TEST(FixedBuffer, FullBufferRefusesWholeAndKeepsItsContent) {
  RecordingDriver t;
  Messages m;
  m.attach(t.d);
  t.d.debug_dialog = 1;
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  ASSERT_EQ(putCommand(t.d, std::string(29990, 'r'), L"K_Prn_Text()"), 0);
  // 29990 + 11 = 30001, one byte past the 30000 that fit. None of the 11 bytes may be written, or
  // a cut command would reach the printer.
  EXPECT_EQ(putCommand(t.d, std::string(11, 's'), L"K_Prn_Text()"), 3081);
  EXPECT_EQ(t.d.command_buf.view(), std::string(29990, 'r'));
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"The buffer is full.");
  EXPECT_EQ(m.shown[0].caption, L"K_Prn_Text()");
  EXPECT_EQ(putCommand(t.d, std::string(10, 's'), L"K_Prn_Text()"), 0);  // exactly to the end
  EXPECT_EQ(t.d.command_buf.len(), 30000u);
  // after_buf keeps its last byte for the terminating NUL.
  EXPECT_EQ(putAfter(t.d, std::string(2000, 'a'), L"t"), 3081);
  // Fits only because the refused 2000 bytes before it left nothing behind.
  EXPECT_EQ(putAfter(t.d, std::string(1999, 'a'), L"t"), 0);
  // The open put the 4 bytes of STX L CR LF here; with the 996 free that makes 1000.
  EXPECT_EQ(t.d.set_buf.room(), 996u);
}

TEST(TwoDigitWriters, DecimalAndHexadecimal) {
  struct Case {
    int value;
    const char* dec;
    const char* hex;
  };
  // Both writers take 0 to 99 only. 100 would fit in two hexadecimal digits as 64, yet it is
  // refused like -1 and the caller's text stays as it was.
  const Case cases[] = {{0, "00", "00"},       {7, "07", "07"},     {9, "09", "09"},
                        {10, "10", "0a"},      {15, "15", "0f"},    {16, "16", "10"},
                        {31, "31", "1f"},      {42, "42", "2a"},    {99, "99", "63"},
                        {100, "kept", "kept"}, {-1, "kept", "kept"}};
  for (const Case& c : cases) {
    char dec[8] = "kept";
    char hex[8] = "kept";
    FormatDec2(c.value, dec);
    FormatHex2(c.value, hex);
    EXPECT_STREQ(dec, c.dec) << c.value;
    EXPECT_STREQ(hex, c.hex) << c.value;
  }
}

TEST(FixedWidthDigits, FourAndThreeDigits) {
  char out[8];
  platform::On_Change4(5, out);
  EXPECT_STREQ(out, "0005");
  platform::On_Change4(9999, out);
  EXPECT_STREQ(out, "9999");
  platform::On_Change3(7, out);
  EXPECT_STREQ(out, "007");
  // Never wider than the field, whatever a caller passes.
  platform::On_Change4(123456, out);
  // Only the length is checked here, so which digits an out-of-range value gives is left open.
  EXPECT_EQ(std::strlen(out), 4u);
  platform::On_Change3(-5, out);
  EXPECT_EQ(std::strlen(out), 3u);
}

}  // namespace
}  // namespace kova
