/*
 * Redraws a 40-column bar in place: each line starts with a carriage return and goes out in a
 * single unbuffered write.
 */
#include "platform/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace kova::platform {

bool stderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

void drawProgressBar(uint64_t written, uint64_t total) {
  constexpr int kWidth = 40;
  if (total == 0) return;
  // With 20 of 80 bytes written, 20 * 40 / 80 = 10 marks: the precision cuts the mark string to
  // 10, the width pads it to 40.
  int filled = static_cast<int>(written * kWidth / total);
  char line[kWidth + 48];
  int n = std::snprintf(line, sizeof line, "\rwinkova: [%-*.*s] %3d%%", kWidth, filled,
                        "########################################",
                        static_cast<int>(written * 100 / total));
  if (n > 0 && write(STDERR_FILENO, line, static_cast<size_t>(n)) < 0) return;
  if (written >= total && write(STDERR_FILENO, "\n", 1) < 0) return;
}

}  // namespace kova::platform
