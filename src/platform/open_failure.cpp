#include "platform/open_failure.h"

#include <cstring>

namespace kova::platform {

namespace {

thread_local std::string t_reason;

}  // namespace

void noteOpenFailure(std::string reason) {
  t_reason = std::move(reason);
}

std::string takeOpenFailure() {
  std::string out = std::move(t_reason);
  t_reason.clear();
  return out;
}

std::string systemErrorText(int error) {
  char buf[256];
  // The GNU form returns the text, which may or may not be in buf.
  return strerror_r(error, buf, sizeof buf);
}

}  // namespace kova::platform
