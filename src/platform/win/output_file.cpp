// Files written at a caller's path on Windows: through the wide path, as the narrow functions
// know only the ANSI code page.
#include "platform/output_file.h"

#include "platform/win/wide_path.h"

namespace kova::platform {

std::FILE* openForWriting(const std::string& path) {
  return _wfopen(win::widePath(path).c_str(), L"wbN");
}

}  // namespace kova::platform
