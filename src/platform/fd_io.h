// Writing to a descriptor with a no-progress limit, without ever raising SIGPIPE.
#pragma once

#include <cstdint>

#include "platform/port.h"

namespace kova::platform {

// Pipe: a pipe or FIFO, the only kind besides sockets whose writes can raise SIGPIPE.
enum class FdKind { File, Socket, Terminal, Pipe, Other };

FdKind kindOf(int fd);

struct FdWriteResult {
  uint64_t written = 0;
  bool failed = false;  // the descriptor reported an error (as opposed to running out of time)
};

// Writes count bytes. Waits for the descriptor to take more while it makes progress; gives up
// when nothing more was taken for timeouts.noProgressMs, or on an error.
FdWriteResult writeAll(int fd, FdKind kind, const uint8_t* bytes, uint64_t count,
                       const Timeouts& timeouts, const ProgressFn& progress);

// Waits until bytes handed to a socket or terminal have left the host (its output queue is
// empty), while the queue keeps shrinking. Returns the bytes still queued (0 when drained).
uint64_t drainOutput(int fd, FdKind kind, const Timeouts& timeouts);

// Milliseconds of a monotonic clock.
int64_t monotonicMs();

}  // namespace kova::platform
