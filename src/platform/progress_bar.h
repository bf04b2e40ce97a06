// The terminal progress bar drawn for long jobs when the host has no progress handler.
#pragma once

#include <cstdint>

namespace kova::platform {

// Jobs above this size get a bar.
inline constexpr uint64_t kProgressBarMinJob = 64 * 1024;

// True when standard error is a terminal.
bool stderrIsTerminal();
// Redraws the one-line bar on standard error; ends the line when the job is complete.
void drawProgressBar(uint64_t written, uint64_t total);

}  // namespace kova::platform
