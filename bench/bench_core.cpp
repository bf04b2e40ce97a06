// Job output costs: building and writing many small jobs, appending many graphics, and
// writing a large job through the TCP port.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "core/append.h"
#include "core/connection.h"
#include "core/job.h"
#include "core/record.h"
#include "elements/text.h"
#include "platform/unicode.h"
#include "ratio.h"
#include "support/escape.h"

namespace kova {
namespace {

constexpr int kJobs = 10000;
constexpr int kRecordsPerJob = 20;

// One text record of a label: rotation 1, font 2, multipliers 1, at a position, with data.
// Built by the library's record writer, as every element does after checking its arguments.
void addRecord(Driver& d, int i) {
  putRecord(d, {}, {1, "2", '1', '1', "000", 20 + i, 10 + i}, "ITEM-0000", {}, L"bench");
}

// The same record as a host adds it, through the text function: arguments checked, the UTF-16
// text converted to the code page.
void addTextRecord(Driver& d, int i) {
  elements::prnText(d, 10 + i, 20 + i, 1, 2, 0, 1, 1, 'N', 0, u"ITEM-0000");
}

// (a) 10,000 jobs of 20 records each, built and written to the recording port.
template <void (*Add)(Driver&, int)>
void JobsToRecordingPort(benchmark::State& state) {
  test::RecordingDriver t;
  core::createPrn(t.d, 0, u"bench");
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (int j = 0; j < kJobs; ++j) {
      for (int r = 0; r < kRecordsPerJob; ++r) Add(t.d, r);
      core::printOut(t.d, 0, 1, 1, 1, 1);
      bytes += t.rec->writes.back().bytes.size();
      t.rec->writes.clear();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(JobsToRecordingPort<addRecord>)
    ->Name("JobsToRecordingPort")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(JobsToRecordingPort<addTextRecord>)
    ->Name("JobsOfTextRecordsToRecordingPort")
    ->Unit(benchmark::kMillisecond);

// The same bytes copied with memcpy: each record into a job, each job out to a buffer.
void JobsByMemcpy(benchmark::State& state) {
  test::RecordingDriver t;
  core::createPrn(t.d, 0, u"bench");
  std::vector<std::string> records;
  for (int r = 0; r < kRecordsPerJob; ++r) {
    addRecord(t.d, r);
    records.emplace_back(t.d.command_buf.view());
    t.d.command_buf.clear();
  }
  core::printOut(t.d, 0, 1, 1, 1, 1);
  const std::string head = "\x02L\r\nD11\r\n";
  const std::string tail = "^01\r\nQ0001\r\nE\r\n";
  std::vector<char> job(64 * 1024), out(64 * 1024);
  for (auto _ : state) {
    for (int j = 0; j < kJobs; ++j) {
      size_t n = 0;
      std::memcpy(job.data(), head.data(), head.size());
      n += head.size();
      for (const auto& r : records) {
        std::memcpy(job.data() + n, r.data(), r.size());
        n += r.size();
      }
      std::memcpy(job.data() + n, tail.data(), tail.size());
      n += tail.size();
      std::memcpy(out.data(), job.data(), n);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(JobsByMemcpy)->Unit(benchmark::kMillisecond);

// (b) Appending graphics of 1 KiB to send_buf: the cost per graphic must not grow with their
// number.
// Both sizes take fresh memory from the system for every connection: with the allocator's
// default, the small case would reuse the hot block it freed and compare cache with main memory.
void AppendGraphics(benchmark::State& state) {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const std::string graphic(1024, '\x5a');
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    test::RecordingDriver t;
    core::createPrn(t.d, 0, u"bench");
    for (int i = 0; i < count; ++i) AppendToSend(t.d, graphic);
    benchmark::DoNotOptimize(t.d.send_buf.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendGraphics)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// (c) A 64 MiB job through the TCP port to a loopback reader, against a plain write loop on a
// socket to the same kind of reader.
constexpr size_t kBigJob = 64u << 20;

class Reader {
 public:
  Reader() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 4);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      std::vector<char> buf(1 << 20);
      for (;;) {
        int fd = accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        while (read(fd, buf.data(), buf.size()) > 0) {
        }
        close(fd);
      }
    });
  }
  ~Reader() {
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
  }
  int port() const { return port_; }

 private:
  int listen_;
  int port_;
  std::thread thread_;
};

void BigJobThroughTcpPort(benchmark::State& state) {
  Reader reader;
  Driver d;
  const std::u16string name = platform::utf8ToUtf16("127.0.0.1:" + std::to_string(reader.port()));
  core::createPrn(d, 10, name.c_str());
  const std::string body(kBigJob, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    d.send_buf.clear();
    AppendToSend(d, body);
    state.ResumeTiming();
    if (core::printOut(d, 0, 1, 1, 1, 1) != 0) state.SkipWithError("short write");
  }
  core::closePrn(d);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBigJob));
}
BENCHMARK(BigJobThroughTcpPort)->Unit(benchmark::kMillisecond)->UseRealTime();

void BigJobPlainWriteLoop(benchmark::State& state) {
  Reader reader;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(reader.port()));
  connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const std::string body(kBigJob, 'x');
  for (auto _ : state) {
    size_t done = 0;
    while (done < body.size()) {
      ssize_t n = write(fd, body.data() + done, body.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBigJob));
}
BENCHMARK(BigJobPlainWriteLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = [] {
  bench::addRatio("(a) 10,000 jobs of 20 records / memcpy of the same bytes", "JobsToRecordingPort",
                  "JobsByMemcpy", 3.0);
  bench::addRatio("(a') the same with every record added by K_Prn_Text (reported only)",
                  "JobsOfTextRecordsToRecordingPort", "JobsByMemcpy", 1e9);
  bench::addRatio("(b) per graphic: 100,000 appends / 1,000 appends", "AppendGraphics/100000",
                  "AppendGraphics/1000", 2.0);
  bench::addRatio("(c) 64 MiB job: TCP port time / plain write loop time (<= 1/0.8)",
                  "BigJobThroughTcpPort/real_time", "BigJobPlainWriteLoop/real_time", 1.25);
  return true;
}();

}  // namespace
}  // namespace kova
