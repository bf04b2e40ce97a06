// A long run of jobs over raw TCP to a printer that resets, closes, pauses and refuses every
// 25 jobs or so, with a host that retries a failed job once: every job arrives exactly once or
// is reported failed; none is reported printed and missing, none arrives twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/append.h"
#include "core/checks.h"
#include "core/connection.h"
#include "core/job.h"
#include "platform/unicode.h"
#include "support/faulty_sink.h"

namespace kova {
namespace {

using test::FaultySink;

constexpr int kJobs = 500;
constexpr unsigned kSeed = 20240613;
// The no-progress limit of the run, and the printer's long pause, well beyond it.
constexpr int kLimitMs = 300;
constexpr int kPauseMs = 800;

// The five-digit and seven-digit fields of the first line of a job.
std::string field(long long value, int width) {
  std::string digits = std::to_string(value);
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// The record that carries the job number in the label.
std::string record(int n) {
  return "1911A1200100010J" + field(n, 5) + "\r\n";
}

// Job n as the host sends it: the first line, a download of `size` bytes, then the label.
std::string jobBytes(int n, size_t size) {
  std::string filler(size, '\0');
  for (size_t i = 0; i < size; ++i) filler[i] = static_cast<char>('a' + (n + i) % 26);
  const std::string label = "\x02L\r\nD11\r\n" + record(n) + "^01\r\nQ0001\r\nE\r\n";
  const size_t length = 16 + size + label.size();
  return "\x02n" + field(n, 5) + field(static_cast<long long>(length), 7) + "\r\n" + filler + label;
}

const char* const kFaultNames[FaultySink::kFaults] = {"reset", "close", "pause", "pause+reset",
                                                      "refusal"};

TEST(TcpSoak, EveryJobArrivesOnceOrIsReportedFailed) {
  std::mt19937 random(kSeed);
  std::vector<size_t> sizes(kJobs + 1);
  for (size_t& s : sizes) s = std::uniform_int_distribution<size_t>(96 << 10, 320 << 10)(random);

  FaultySink::Settings settings;
  settings.pauseMs = kPauseMs;
  settings.seed = kSeed;
  FaultySink sink(settings, [&](int n) {
    return n >= 1 && n <= kJobs ? jobBytes(n, sizes[static_cast<size_t>(n)]) : std::string();
  });

  const auto start = std::chrono::steady_clock::now();
  Driver d;
  const std::u16string name = platform::utf8ToUtf16(sink.address());
  ASSERT_EQ(core::createPrn(d, 10, name.c_str()), 0);
  d.ports.ChanSetTimeouts(0, 0, 0, 1000, kLimitMs);
  std::vector<bool> printed(kJobs + 1, false);
  int retried = 0, failed = 0;
  for (int n = 1; n <= kJobs; ++n) {
    const std::string job = jobBytes(n, sizes[static_cast<size_t>(n)]);
    const std::string rec = record(n);
    ASSERT_EQ(AppendToSend(d, job.substr(0, job.find("\x02L\r\n"))), 0);
    ASSERT_EQ(putCommand(d, rec, L"t"), 0);
    int rc = core::printOut(d, 0, 1, 1, 1, 1);
    if (rc == 1000) {
      ++retried;
      rc = core::printOut(d, 0, 1, 1, 1, 1);
    }
    ASSERT_TRUE(rc == 0 || rc == 1000) << rc;
    if (rc == 0) {
      printed[static_cast<size_t>(n)] = true;
    } else {
      // The host gives the job up: what was queued for it goes.
      ++failed;
      ASSERT_EQ(core::discardLabel(d), 0);
    }
    sink.afterJob();
  }
  core::closePrn(d);
  ASSERT_TRUE(sink.waitIdle(10000));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const auto arrived = sink.arrived();
  int lost = 0, duplicated = 0, arrivedFailed = 0;
  for (int n = 1; n <= kJobs; ++n) {
    const auto it = arrived.find(n);
    const int times = it == arrived.end() ? 0 : it->second;
    if (printed[static_cast<size_t>(n)] && times == 0) ++lost;
    if (times > 1) ++duplicated;
    if (!printed[static_cast<size_t>(n)] && times > 0) ++arrivedFailed;
    EXPECT_LE(times, 1) << "job " << n << " arrived " << times << " times";
    if (printed[static_cast<size_t>(n)]) {
      EXPECT_EQ(times, 1) << "job " << n << " reported printed";
    }
  }
  EXPECT_EQ(sink.corrupt(), 0);
  EXPECT_EQ(sink.stray(), 0u);
  const std::vector<int> injected = sink.injected();
  int faults = 0;
  std::string byKind;
  for (int k = 0; k < FaultySink::kFaults; ++k) {
    faults += injected[static_cast<size_t>(k)];
    byKind += std::string(k ? ", " : "") + kFaultNames[k] + " " +
              std::to_string(injected[static_cast<size_t>(k)]);
    EXPECT_GT(injected[static_cast<size_t>(k)], 0) << kFaultNames[k] << " was never injected";
  }
  std::printf(
      "%d jobs, %d faults (%s); retried %d, failed %d (of them arrived %d), duplicated %d, lost "
      "%d; %.1f s\n",
      kJobs, faults, byKind.c_str(), retried, failed, arrivedFailed, duplicated, lost, seconds);
}

}  // namespace
}  // namespace kova
