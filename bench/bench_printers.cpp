// Several printers in one process: jobs per second with 1 and with 8 threads, each thread on
// its own printer and its own loopback sink; and what selecting the calling thread's printer
// adds to an exported call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/entry.h"
#include "kova/kova.h"
#include "ratio.h"
#include "support/tcp_sink.h"

namespace kova {
namespace {

constexpr int kJobsPerThread = 2000;

// One label of 10 text records a job, printed over raw TCP, by `threads` threads at once.
void JobsByThreads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<test::TcpSink>> sinks;
  std::vector<KovaPrinter*> printers;
  for (int t = 0; t < threads; ++t) {
    sinks.push_back(std::make_unique<test::TcpSink>());
    printers.push_back(K_New_Printer());
    K_Use_Printer(printers.back());
    const std::string a = sinks.back()->address();
    if (K_CreatePrn(10, std::wstring(a.begin(), a.end()).c_str()) != 0)
      state.SkipWithError("cannot connect to the sink");
  }
  K_Use_Printer(nullptr);
  for (auto _ : state) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([p = printers[t]] {
        K_Use_Printer(p);
        for (int j = 0; j < kJobsPerThread; ++j) {
          for (int r = 0; r < 10; ++r)
            K_Prn_Text(10 + r, 20 * r, 1, 2, 0, 1, 1, 'N', 0, L"ITEM-0000");
          K_Print_Out(0, 1, 1, 1, 1);
        }
        K_Use_Printer(nullptr);
      });
    }
    for (auto& th : pool) th.join();
  }
  for (KovaPrinter* p : printers) K_Free_Printer(p);
  state.SetItemsProcessed(state.iterations() * threads * kJobsPerThread);
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(JobsByThreads)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// K_Prn_Text on the process printer, and on a selected printer object.
void PrnText(benchmark::State& state, bool selected) {
  KovaPrinter* p = selected ? K_New_Printer() : nullptr;
  KovaPrinter* before = K_Use_Printer(p);
  K_CreatePrn(0, L"/dev/null");
  for (auto _ : state) {
    if (K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ITEM-0000") != 0) K_Discard_Label();
  }
  K_ClosePrn();
  K_Use_Printer(before);
  K_Free_Printer(p);
}
BENCHMARK_CAPTURE(PrnText, ProcessPrinter, false);
BENCHMARK_CAPTURE(PrnText, SelectedPrinter, true);

// The selection itself: the calling thread's driver against the process driver.
void CurrentDriver(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(&api::currentDriver());
}
BENCHMARK(CurrentDriver);
void ProcessDriver(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(&api::processDriver());
}
BENCHMARK(ProcessDriver);

const bool registered = [] {
  bench::addRatio("(a) per job: 8 threads / 1 thread (<= 0.2, on 8 or more cores; see cores)",
                  "JobsByThreads/8/real_time", "JobsByThreads/1/real_time", 0.2);
  bench::addRatio("(b) K_Prn_Text on a selected printer / on the process printer (reported)",
                  "PrnText/SelectedPrinter", "PrnText/ProcessPrinter", 1e9);
  return true;
}();

}  // namespace
}  // namespace kova
