// Calls that might never return, run so that a test fails instead of hanging.
#pragma once

#include <functional>
#include <optional>

namespace kova::test {

// Runs `call` in a child process and gives its result; nothing when it did not return within
// timeoutMs (the child is then killed) or died. Where the build allows (not under
// AddressSanitizer, which maps its shadow memory first), the child's data is limited to 1 GiB,
// so that a call that reads without end runs out of memory early.
std::optional<int> resultWithin(int timeoutMs, const std::function<int()>& call);

}  // namespace kova::test
