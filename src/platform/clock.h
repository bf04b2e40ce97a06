// The monotonic clock of the platform layer's time limits.
#pragma once

#include <cstdint>

namespace kova::platform {

// Milliseconds of a monotonic clock.
int64_t monotonicMs();

}  // namespace kova::platform
