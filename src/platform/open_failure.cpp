#include "platform/open_failure.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kova::platform {

namespace {

// A plain array: a thread-local object with a destructor would keep the library from being
// unloaded by a host that loaded it.
thread_local char t_reason[512];

}  // namespace

void noteOpenFailure(std::string reason) {
  const size_t n = std::min(reason.size(), sizeof t_reason - 1);
  std::memcpy(t_reason, reason.data(), n);
  t_reason[n] = '\0';
}

std::string takeOpenFailure() {
  std::string out(t_reason);
  t_reason[0] = '\0';
  return out;
}

std::string systemErrorText(int error) {
  char buf[256];
#if defined(_WIN32)
  if (strerror_s(buf, sizeof buf, error) != 0) return "error " + std::to_string(error);
  return buf;
#else
  // The GNU form returns the text, which may or may not be in buf.
  return strerror_r(error, buf, sizeof buf);
#endif
}

}  // namespace kova::platform
