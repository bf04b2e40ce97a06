// The preview through the library's own functions: the label under construction drawn without
// sending it, job bytes drawn, the printer profile, and the preview folder as a port.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kova/kova.h"
#include "support/decoder.h"
#include "support/files.h"
#include "support/own_printer.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// Copies each char to one wide character without decoding, which is right for the ASCII names and
// words used here; a UTF-8 sequence would come out as several wrong characters.
std::wstring wide(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

// Compares the eight signature bytes at the start of the file and nothing after them, so a picture
// with a broken body would still pass; the decoder checks the content where that matters.
bool isPng(const std::string& path) {
  return readFile(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

TEST(PreviewExports, TheLabelUnderConstructionIsDrawnAndStillPrintedOnce) {
  KOVA_REQUIRE_DECODER();
  OwnPrinter own;
  TempDir dir;
  const std::string job = dir.file("job.kova");
  ASSERT_EQ(K_CreatePrn(0, wide(job).c_str()), 0);
  ASSERT_EQ(K_Draw_Box('N', 20, 20, 300, 200, 3, 3), 0);
  ASSERT_EQ(K_Bar2d_QR_M(50, 50, 1, 3, 'M', 8, 5, 0, 0, 'N', 0, L"PREVIEW-1"), 0);
  // The %d takes the label number, counted from 1. The report goes beside the pictures, with
  // "report" in the number's place and json as its extension: label-report.json here.
  const std::string pattern = dir.file("label-%d.png");
  ASSERT_EQ(K_Preview_Out(wide(pattern).c_str(), 1, 1, 1, 1), 0);
  ASSERT_TRUE(isPng(dir.file("label-1.png")));
  EXPECT_FALSE(fs::exists(dir.file("label-2.png")));
  const auto found = decodeSymbols(dir.file("label-1.png"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].bytes, "PREVIEW-1");
  const std::string report = readFile(dir.file("label-report.json"));
  EXPECT_NE(report.find("\"box\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"qr\""), std::string::npos) << report;
  // Nothing was sent and nothing cleared: the print sends the label once.
  EXPECT_EQ(readFile(job), "");
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  K_ClosePrn();
  // Read after the port is closed, so that the comparisons below see the finished job.
  const std::string sent = readFile(job);
  // The box record carries the call's numbers as four-digit fields: row 0020, column 0020, then b,
  // width 0300, height 0200 and the two thicknesses 0003.
  EXPECT_EQ(sent.rfind("\x02Q\r\n\x02L\r\nD11\r\n1X1100000200020b0300020000030003\r\n", 0), 0u)
      << sent;
  // The first label start found equals the last one, so the job holds exactly one. A preview that
  // had also queued the label would give two.
  EXPECT_EQ(sent.find("\x02L", 1), sent.rfind("\x02L"));
}

TEST(PreviewExports, JobBytesGiveAPictureALabel) {
  OwnPrinter own;
  TempDir dir;
  // Two complete labels, a box and then a line, each from its own start line to its E line, so the
  // pictures must be numbered 1 and 2 and no third one may appear.
  const std::string bytes =
      "\x02L\r\nD11\r\n1X1100000100010b0100010000050005\r\n^01\r\nQ0001\r\nE\r\n"
      "\x02L\r\nD11\r\n1X1100000100010l0100010000\r\n^01\r\nQ0001\r\nE\r\n";
  const std::string pattern = dir.file("p%d.png");
  ASSERT_EQ(K_Preview_Job(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                          wide(pattern).c_str()),
            0);
  EXPECT_TRUE(isPng(dir.file("p1.png")));
  EXPECT_TRUE(isPng(dir.file("p2.png")));
  EXPECT_FALSE(fs::exists(dir.file("p3.png")));
  EXPECT_TRUE(fs::exists(dir.file("preport.json")));
}

TEST(PreviewExports, RefusalsSayWhy) {
  OwnPrinter own;
  TempDir dir;
  const unsigned char job[] = "\x02L\r\nE\r\n";
  struct Case {
    std::wstring pattern;
    const char* why;
  };
  // A pattern needs exactly one %d: none and two are both refused as a pattern. The third case has
  // a well-formed pattern, but its folder does not exist, so the failure comes from writing the
  // file.
  const Case cases[] = {
      {wide(dir.file("no-number.png")), "pattern"},
      {wide(dir.file("two-%d-%d.png")), "pattern"},
      {wide(dir.file("missing-folder/label-%d.png")), "cannot"},
  };
  for (const Case& c : cases) {
    // The size leaves out the zero byte that the compiler adds to the literal, which is not part
    // of the job.
    EXPECT_EQ(K_Preview_Job(job, sizeof job - 1, c.pattern.c_str()), 3090);
    const std::wstring text = K_Get_Last_Error();
    // The text up to the semicolon is the same for the three cases; what follows it tells them
    // apart and is checked separately.
    EXPECT_EQ(text.rfind(L"K_Preview_Job() returned 3090 (KOVA_E_PREVIEW_NOT_WRITTEN): The preview "
                         L"could not be written.; ",
                         0),
              0u);
    EXPECT_NE(text.find(wide(c.why)), std::wstring::npos) << std::string(text.begin(), text.end());
  }
  // A null job with a length that is not zero, and a null pattern, return the same code as a file
  // that cannot be written.
  EXPECT_EQ(K_Preview_Job(nullptr, 4, wide(dir.file("x%d.png")).c_str()), 3090);
  EXPECT_EQ(K_Preview_Job(job, sizeof job - 1, nullptr), 3090);
  // Before an open there is no label to draw.
  EXPECT_EQ(K_Preview_Out(wide(dir.file("x%d.png")).c_str(), 1, 1, 1, 1), 3080);
}

TEST(PreviewExports, ProfilesAreCheckedLineByLine) {
  OwnPrinter own;
  TempDir dir;
  writeFile(dir.file("good.profile"), "# a 300 dpi printer\ndpi = 300\nwidth = 200\n");
  writeFile(dir.file("bad.profile"), "dpi = 300\nspeed = 4\n");
  EXPECT_EQ(K_Set_Preview_Profile(wide(dir.file("good.profile")).c_str()), 0);
  EXPECT_EQ(K_Set_Preview_Profile(wide(dir.file("bad.profile")).c_str()), 3091);
  const std::wstring text = K_Get_Last_Error();
  EXPECT_NE(text.find(L"line 2"), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_EQ(K_Set_Preview_Profile(wide(dir.file("missing.profile")).c_str()), 3091);
  // A null path is accepted, unlike the path of a missing file just above.
  EXPECT_EQ(K_Set_Preview_Profile(nullptr), 0);
}

TEST(PreviewExports, APreviewFolderKeepsAndDrawsEveryJob) {
  OwnPrinter own;
  TempDir dir;
  const std::wstring folder = wide(dir.path.string());
  ASSERT_EQ(K_CreatePrn(14, folder.c_str()), 0);
  ASSERT_EQ(K_Draw_Line('N', 10, 10, 100, 5), 0);
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  ASSERT_EQ(K_Draw_Line('N', 10, 20, 100, 5), 0);
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // The line record puts the row before the column: the second call, with 10 and 20, gives 0020
  // 0010 in job-2. The STX Q line opens the first job after the port is opened and is not repeated
  // in the second.
  EXPECT_EQ(readFile(dir.file("job-1.kova")),
            "\x02Q\r\n\x02L\r\nD11\r\n1X1100000100010l01000005\r\n^01\r\nQ0001\r\nE\r\n");
  EXPECT_EQ(readFile(dir.file("job-2.kova")),
            "\x02L\r\nD11\r\n1X1100000200010l01000005\r\n^01\r\nQ0001\r\nE\r\n");
  EXPECT_TRUE(isPng(dir.file("job-1-label-1.png")));
  EXPECT_TRUE(isPng(dir.file("job-2-label-1.png")));
  EXPECT_TRUE(fs::exists(dir.file("job-2.json")));
  // A port opened again on the folder counts on: nothing kept is overwritten.
  ASSERT_EQ(K_CreatePrn(14, folder.c_str()), 0);
  // Nothing was drawn since the port was opened again, yet the print still makes a job file, which
  // takes the next free number, 3.
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  EXPECT_TRUE(fs::exists(dir.file("job-3.kova")));
  K_ClosePrn();
  EXPECT_EQ(K_CreatePrn(14, wide(dir.file("no-such-folder")).c_str()), 1002);
  EXPECT_NE(std::wstring(K_Get_Last_Error()).find(L"is not a folder"), std::wstring::npos);
}

}  // namespace
}  // namespace kova::test
