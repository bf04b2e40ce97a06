// The end-line search of form storing: for any saved label file the kept part is a prefix of the
// file, and it ends just where a Q line, an end line or a CR LF says it does.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const size_t kept = kova::settings::formKeptLength(file);
  if (kept > size) std::abort();
  if (kept == size) return 0;
  // A cut inside the file lands on a "Q" line before a digit or on the "E" of an end line
  // (both at the start of a line), or just after a CR LF.
  const bool qLine = kept >= 1 && file[kept - 1] == '\n' && file[kept] == 'Q' && kept + 1 < size &&
                     file[kept + 1] >= '0' && file[kept + 1] <= '9';
  const bool endLine = kept >= 1 && file[kept - 1] == '\n' && file[kept] == 'E' &&
                       kept + 1 < size && file[kept + 1] == '\r';
  const bool afterCrLf = kept >= 2 && file[kept - 2] == '\r' && file[kept - 1] == '\n';
  if (!qLine && !endLine && !afterCrLf) std::abort();
  return 0;
}
