// The progress bar on Windows: drawn on standard error when that is a console.
#include "platform/progress_bar.h"

#include <windows.h>

#include <cstdio>

namespace kova::platform {

bool stderrIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void drawProgressBar(uint64_t written, uint64_t total) {
  constexpr int kWidth = 40;
  if (total == 0) return;
  int filled = static_cast<int>(written * kWidth / total);
  std::fprintf(stderr, "\rwinkova: [%-*.*s] %3d%%", kWidth, filled,
               "########################################", static_cast<int>(written * 100 / total));
  if (written >= total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace kova::platform
