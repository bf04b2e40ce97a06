#include "core/checks.h"

namespace kova {

namespace {

int put(Driver& d, FixedBuffer& buf, std::string_view line, const wchar_t* caption) {
  if (!buf.allocated()) return d.fail(err::kNotOpened, caption);
  if (!buf.put(line)) return d.fail(err::kBufferFull, caption);
  return 0;
}

}  // namespace

int putCommand(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.command_buf, line, caption);
}
int putSet(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.set_buf, line, caption);
}
int putAfter(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.after_buf, line, caption);
}

}  // namespace kova
