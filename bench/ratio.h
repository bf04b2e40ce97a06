// Benchmarks judged by ratios: a program registers the ratios it prints after all benchmarks
// ran, each the time of one benchmark over another, with the bound it must keep.
#pragma once

#include <string>

namespace kova::bench {

// Registers "numerator / denominator <= limit" (per-iteration real times, or per item when the
// benchmarks count items).
void addRatio(const std::string& title, const std::string& numerator,
              const std::string& denominator, double limit);

}  // namespace kova::bench
