// The virtual printer (kova serve) on loopback: labels drawn as their end lines arrive, jobs
// kept, a connection dropped inside a download reported, and its faults as the library's own
// TCP port (kind 10) reports them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "preview_support.h"

namespace kova::test {
namespace {

bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

bool waitFor(const std::string& path, int ms = 10000) {
  for (int i = 0; i < ms / 20; ++i) {
    if (exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::wstring wide(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

TEST(VirtualPrinter, TwoLabelsOnOneConnectionGiveTwoPicturesAsTheyArrive) {
  VirtualPrinter printer({});
  ASSERT_TRUE(printer.started());
  ASSERT_EQ(K_CreatePrn(10, wide(printer.address()).c_str()), 0);
  ASSERT_EQ(K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"first"), 0);
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // Drawn while the connection is still open.
  EXPECT_TRUE(waitFor(printer.folder() + "/job-1-label-1.png"));
  ASSERT_EQ(K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"second"), 0);
  ASSERT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  EXPECT_TRUE(waitFor(printer.folder() + "/job-2-label-1.png"));
  K_ClosePrn();
  const auto jobs = printer.jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[0].find("\"data\":\"first\""), std::string::npos) << jobs[0];
  EXPECT_NE(jobs[1].find("\"data\":\"second\""), std::string::npos) << jobs[1];
  EXPECT_EQ(readFile(printer.folder() + "/job-2.kova"),
            "\x02L\r\nD11\r\n121100000200010second\r\n^01\r\nQ0001\r\nE\r\n");
  EXPECT_EQ(printer.stop(), 0);
}

// The printer state lasts across connections: a graphic downloaded on one is placed on the next.
// A connection that drops inside a download is reported, and the next job is drawn.
TEST(VirtualPrinter, DropInsideADownloadIsReportedAndTheNextJobIsDrawn) {
  TempDir dir;
  const std::string bmp = dir.file("logo.bmp");
  ASSERT_EQ(std::system(
                ("/usr/bin/python3 -c \"from PIL import Image; Image.new('1', (64, 32), 0).save('" +
                 bmp + "')\"")
                    .c_str()),
            0);
  const std::string full =
      labelJob([&] { ASSERT_EQ(K_Get_Graphic_ColorBMP(10, 10, 1, 'B', wide(bmp).c_str()), 0); });
  const size_t download = full.find("\x02I");
  ASSERT_NE(download, std::string::npos);
  VirtualPrinter printer({});
  ASSERT_TRUE(printer.started());
  ASSERT_TRUE(sendRaw(printer.port(), full.substr(0, download + 40)));  // cut inside the PCX
  const auto first = printer.jobs(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("\"complete\":false"), std::string::npos) << first[0];
  EXPECT_NE(first[0].find("cut short"), std::string::npos) << first[0];
  ASSERT_TRUE(sendRaw(printer.port(), full));
  const auto jobs = printer.jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[1].find("\"kind\":\"graphic\",\"type\":\"logo\""), std::string::npos) << jobs[1];
  EXPECT_TRUE(exists(printer.folder() + "/job-2-label-1.png"));
  // Every byte received is kept.
  EXPECT_EQ(readFile(printer.folder() + "/job-1.kova"), full.substr(0, download + 40));
}

// A job far larger than the socket buffers, so that a fault always meets it mid-way.
void queueLargeJob(const std::string& dir) {
  const std::string path = dir + "/large.pcx";
  writeFile(path, std::string(24 << 20, 'x'));
  ASSERT_EQ(K_Get_Graphic(0, 0, 1, 'P', wide(path).c_str()), 0);
}

TEST(VirtualPrinter, FaultsAreSeenByTheLibrarysTcpPort) {
  struct Case {
    std::vector<std::string> options;
    int openCode, printCode;
    std::string fault;
  } cases[] = {
      {{"--close-after", "1000"}, 0, 1000, "closed"},
      {{"--reset-after", "1000"}, 0, 1000, "reset"},
      {{"--stall-after", "1000"}, 0, 1000, "stopped reading"},
      {{"--refuse"}, 1004, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    VirtualPrinter printer(c.options);
    ASSERT_TRUE(printer.started());
    ASSERT_EQ(K_CreatePrn(10, wide(printer.address()).c_str()), c.openCode);
    if (c.openCode != 0) continue;
    TempDir dir;
    queueLargeJob(dir.path.string());
    EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), c.printCode);
    K_ClosePrn();
    // What arrived is kept, and the job's report names the fault.
    EXPECT_EQ(printer.stop(), 0);
    const auto jobs = printer.jobs(1, 0);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].find("\"fault\":\"" + c.fault + " after 1000 bytes\""), std::string::npos)
        << jobs[0];
    EXPECT_EQ(readFile(printer.folder() + "/job-1.kova").size(), 1000u);
  }
}

TEST(VirtualPrinter, StopsByItselfAndExplainsWrongArguments) {
  VirtualPrinter printer({"--max-jobs", "1"});
  ASSERT_TRUE(printer.started());
  ASSERT_TRUE(sendRaw(printer.port(), "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  ASSERT_EQ(printer.jobs(1).size(), 1u);
  EXPECT_EQ(printer.stop(), 0);
  const std::string tool = KOVA_TOOL;
  struct Case {
    std::string args;
    int code;
  } cases[] = {
      {"serve --out /nonexistent-folder", 2},
      {"serve --out /tmp --drip none", 2},
      {"serve --out /tmp --close-after 5 --refuse", 2},
      {"serve --out /tmp --listen nowhere:99999", 2},
      {"serve --help", 0},
      {"preview", 2},
      {"preview --help", 0},
      {"preview x.kova -o nonumber.png", 2},
      {"preview x.kova --dpi 250", 2},
      {"frobnicate", 2},
      {"--help", 0},
  };
  for (const Case& c : cases) {
    const int status = std::system((tool + " " + c.args + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
  }
}

TEST(VirtualPrinter, IdleExit) {
  VirtualPrinter printer({"--idle-exit", "1"});
  ASSERT_TRUE(printer.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // It has gone: a connection is refused.
  EXPECT_FALSE(sendRaw(printer.port(), "x"));
}

}  // namespace
}  // namespace kova::test
