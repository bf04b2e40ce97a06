// The exported entry points hand every argument to its place: one label with each symbol,
// printed to the file port through the exported functions only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "kova/kova.h"
#include "support/escape.h"

namespace kova::test {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SymbolEntries, EachExportWritesItsWorkedExample) {
  // The process id keeps test programs running at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "symbols2d-" + std::to_string(getpid()) + ".kova";
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  // The single multiplier 6 is written twice, as 66, and the lower-case m comes out as M.
  EXPECT_EQ(K_Bar2d_QR_M(100, 50, 1, 6, 0, 2, 'm', 8, 'A', 'N', 0, L"ABC123"), 0);
  EXPECT_EQ(K_Bar2d_QR_A(100, 50, 1, '6', 0, 'A', 1, L"123"), 0);
  // The values 3 and 2 after the position are written in reverse, as 23; the call below does the
  // same with the pair after its rotation.
  EXPECT_EQ(K_Bar2d_PDF417(100, 50, 3, 2, 'f', 2, 0, 0, 5, 'N', 0, L"ABC123"), 0);
  // Mode T with 31 gives the line T1f before the record and the byte 1F after the data, so the
  // line break inside the data does not end it.
  EXPECT_EQ(K_Bar2d_PDF417_Ori(100, 50, 2, 3, 2, 'T', 5, 10, 12, 4, 'T', 31, L"AB\r\nCD"), 0);
  // The numbers are padded to fixed widths after the position: 123 to 00123, 45 to 0045, 840 as it
  // is and 1 to 001.
  EXPECT_EQ(K_Bar2d_Maxi(100, 50, 123, 45, 840, 1, 'N', 0, L"ABC"), 0);
  EXPECT_EQ(K_Bar2d_Maxi_Ori(0, 0, 3, 0, 0, 276, 3, 'T', 30, L"X\r\nY"), 0);
  EXPECT_EQ(K_Bar2d_DataMatrix(10, 20, 1, 10, 3, 200, 0, 16, 16, 'A', 1, L"LOT0042"), 0);
  EXPECT_EQ(K_Bar2d_RSS(20, 10, 2, 3, 80, 'E', 2, 4, L"123", L"ABC"), 0);
  // This symbol carries the letter as UTF-8, the two bytes C3 84, not as one code-page byte.
  EXPECT_EQ(K_Bar2d_QR_A(0, 0, 1, '1', 0, 'N', 0, L"\u00C4"), 0);
  // Refused for its null data; the expected job has no record for it, and the records before it
  // are still printed.
  EXPECT_EQ(K_Bar2d_RSS(0, 0, 1, 1, 0, 'R', 0, 0, nullptr, nullptr), 2701);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // Closed before the file is read back, so that the comparison sees the finished job.
  K_ClosePrn();
  // Both sides are escaped, so a mismatch shows control bytes in readable form.
  EXPECT_EQ(escaped(readFile(path)), escaped("\x02Q\r\n\x02L\r\nD11\r\n"
                                             "1W1D66000005001002,M8A,ABC123\r\n"
                                             "1W1d6600000500100123\r\n+01\r\n"
                                             "1z2300000500100F2000005ABC123\r\n"
                                             "T1f\r\n2z2300000500100T5101204AB\r\nCD\x1F\r\n"
                                             "1u0000000500100001230045840001ABC\r\n"
                                             "T1e\r\n3u0000000000000000000000276003X\r\nY\x1E\r\n"
                                             "1W1cA3000002000102000016016LOT0042\r\n+01\r\n"
                                             "2W1k3308000100020E20004123|ABC\r\n"
                                             "1W1d1100000000000\xC3\x84\r\n"
                                             "^01\r\nQ0001\r\nE\r\n"));
  unlink(path.c_str());
}

}  // namespace
}  // namespace kova::test
