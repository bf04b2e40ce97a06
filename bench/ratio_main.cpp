// main() of the benchmark programs: runs the benchmarks, then prints the registered ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "ratio.h"

namespace kova::bench {

namespace {

struct Ratio {
  std::string title, numerator, denominator;
  double limit;
};

// The list is a function-local static, built on the first call, so addRatio can run during static
// initialisation, before main.
std::vector<Ratio>& ratios() {
  static std::vector<Ratio> list;
  return list;
}

// Keeps each benchmark's time per item (or per iteration) while the console shows them.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Aggregate rows such as mean or stddev are left out, and zero iterations would divide by
      // zero below.
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      double perIteration = r.real_accumulated_time / static_cast<double>(r.iterations);
      auto items = r.counters.find("items_per_second");
      double perItem = perIteration;
      // The rate is inverted into seconds per item: 4,000,000 items per second gives 2.5e-7. Both
      // sides of a ratio must count items, or neither.
      if (items != r.counters.end() && items->second.value > 0) perItem = 1.0 / items->second.value;
      // With repetitions the last run's time replaces the earlier ones.
      times[r.benchmark_name()] = perItem;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

void addRatio(const std::string& title, const std::string& numerator,
              const std::string& denominator, double limit) {
  ratios().push_back({title, numerator, denominator, limit});
}

}  // namespace kova::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kova::bench::Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  int failed = 0;
  std::printf("\n");
  for (const auto& r : kova::bench::ratios()) {
    auto n = collector.times.find(r.numerator);
    auto d = collector.times.find(r.denominator);
    // A benchmark that did not run, for instance one filtered out on the command line, drops its
    // ratio without counting as a failure.
    if (n == collector.times.end() || d == collector.times.end()) continue;
    double ratio = n->second / d->second;
    // Times of 3e-7 and 2e-7 give 1.5, which misses a limit of 1.2.
    bool ok = ratio <= r.limit;
    failed += ok ? 0 : 1;
    std::printf("ratio %-60s %8.3f (bound %.2f) %s\n", r.title.c_str(), ratio, r.limit,
                ok ? "ok" : "NOT MET");
  }
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
