// Writing to a descriptor with a no-progress limit, without ever raising SIGPIPE.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/clock.h"
#include "platform/port.h"

namespace kova::platform {

// Pipe: a pipe or FIFO, the only kind besides sockets whose writes can raise SIGPIPE.
enum class FdKind { File, Socket, Terminal, Pipe, Other };

FdKind kindOf(int fd);

// The system calls through which descriptors are written and watched. The system's own are
// used, unless a test puts scripted ones in their place.
class FdCalls {
 public:
  virtual ~FdCalls() = default;
  virtual ssize_t write(int fd, const void* bytes, size_t count);
  virtual ssize_t send(int fd, const void* bytes, size_t count, int flags);
  virtual int poll(pollfd* fds, nfds_t count, int timeoutMs);
  // The descriptor's status flags (fcntl F_GETFL), or -1.
  virtual int statusFlags(int fd);
  // Bytes handed to the descriptor that have not left the host yet: for a TCP socket, the
  // bytes the peer has not acknowledged (the TIOCOUTQ / SIOCOUTQ count).
  virtual uint64_t queuedOutput(int fd);
  // Milliseconds of a monotonic clock.
  virtual int64_t nowMs();
  // Waits about this many microseconds.
  virtual void pause(int micros);
};

FdCalls& systemFdCalls();

struct FdWriteResult {
  uint64_t written = 0;
  bool failed = false;  // the descriptor reported an error (as opposed to running out of time)
};

// Writes count bytes. Waits for the descriptor to take more while it makes progress; gives up
// when nothing more was taken for timeouts.noProgressMs, or on an error.
FdWriteResult writeAll(int fd, FdKind kind, const uint8_t* bytes, uint64_t count,
                       const Timeouts& timeouts, const ProgressFn& progress,
                       FdCalls& calls = systemFdCalls());

struct DrainResult {
  uint64_t left = 0;    // bytes still queued
  bool broken = false;  // the descriptor reported an error or a hang-up while bytes were due

  // What a write of `written` bytes counts as written after this drain: less the bytes still
  // queued, and never the whole of it when the drain broke.
  uint64_t counted(uint64_t written) const {
    uint64_t n = written - (left < written ? left : written);
    return broken && n == written && n > 0 ? n - 1 : n;
  }
};

// Waits until bytes handed to a socket or terminal have left the host (its output queue is
// empty), while the queue keeps shrinking; a file is flushed to its device. Ends at once, as
// broken, when the descriptor reports an error or a hang-up, and with watchPeerClose also
// when the peer closes its side before the queue is empty.
DrainResult drainOutput(int fd, FdKind kind, const Timeouts& timeouts, bool watchPeerClose = false,
                        FdCalls& calls = systemFdCalls());

}  // namespace kova::platform
