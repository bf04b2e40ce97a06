#include "platform/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace kova::platform {

namespace {

// Progress is reported, and the no-progress deadline checked, at least once a chunk.
constexpr uint64_t kChunk = 1u << 20;
// A write to a blocking descriptor that is not a socket is kept at what a pipe takes at once.
constexpr uint64_t kBlockingChunk = PIPE_BUF;

// Blocks SIGPIPE on this thread while a write to a pipe or device is under way, and removes a
// SIGPIPE that the write raised, so that the host's process never sees one.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
  }
  ~SigpipeGuard() {
    if (raised_ && !wasPending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipeSet_, nullptr, &zero) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipeSet_;
  sigset_t old_;
  bool wasPending_ = false;
  bool raised_ = false;
};

int waitMs(int64_t deadline, const Timeouts& t) {
  int64_t left = deadline - monotonicMs();
  if (left <= 0) return 0;
  int slice = t.waitSliceMs > 0 ? t.waitSliceMs : 1000;
  return static_cast<int>(std::min<int64_t>(left, slice));
}

uint64_t queued(int fd) {
  int pending = 0;
  if (ioctl(fd, TIOCOUTQ, &pending) != 0 || pending < 0) return 0;
  return static_cast<uint64_t>(pending);
}

}  // namespace

int64_t monotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

FdKind kindOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return FdKind::Other;
  if (S_ISSOCK(st.st_mode)) return FdKind::Socket;
  if (S_ISREG(st.st_mode)) return FdKind::File;
  if (S_ISFIFO(st.st_mode)) return FdKind::Pipe;
  if (isatty(fd)) return FdKind::Terminal;
  return FdKind::Other;
}

FdWriteResult writeAll(int fd, FdKind kind, const uint8_t* bytes, uint64_t count,
                       const Timeouts& timeouts, const ProgressFn& progress) {
  FdWriteResult res;
  const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
  int64_t deadline = monotonicMs() + limit;
  const bool socket = kind == FdKind::Socket;
  const int flags = socket ? 0 : fcntl(fd, F_GETFL);
  const bool blocking = !socket && flags >= 0 && !(flags & O_NONBLOCK);
  // Changing the signal mask takes a lock that every thread of the process shares: only a pipe
  // can raise SIGPIPE (sockets are written with MSG_NOSIGNAL), so only a pipe pays for it.
  std::optional<SigpipeGuard> guard;
  if (kind == FdKind::Pipe) guard.emplace();
  while (res.written < count) {
    uint64_t want =
        std::min(count - res.written, blocking && kind != FdKind::File ? kBlockingChunk : kChunk);
    if (blocking && kind != FdKind::File) {
      // Wait until the descriptor takes bytes, so that the write itself does not block.
      pollfd p{fd, POLLOUT, 0};
      int r = poll(&p, 1, waitMs(deadline, timeouts));
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        if (monotonicMs() >= deadline) break;
        continue;
      }
    }
    ssize_t n = socket ? send(fd, bytes + res.written, want, MSG_NOSIGNAL | MSG_DONTWAIT)
                       : write(fd, bytes + res.written, want);
    if (n > 0) {
      res.written += static_cast<uint64_t>(n);
      deadline = monotonicMs() + limit;
      if (progress) progress(res.written, count);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int r = poll(&p, 1, waitMs(deadline, timeouts));
      if (r == 0 && monotonicMs() >= deadline) break;
      continue;
    }
    if (n < 0 && errno == EPIPE && guard) guard->raised();
    res.failed = true;
    break;
  }
  return res;
}

uint64_t drainOutput(int fd, FdKind kind, const Timeouts& timeouts) {
  if (kind == FdKind::File) {
    fdatasync(fd);
    return 0;
  }
  if (kind != FdKind::Socket && kind != FdKind::Terminal) return 0;
  const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
  uint64_t left = queued(fd);
  int64_t deadline = monotonicMs() + limit;
  while (left > 0) {
    if (monotonicMs() >= deadline) break;
    timespec pause{0, 2000000};
    nanosleep(&pause, nullptr);
    uint64_t now = queued(fd);
    if (now < left) deadline = monotonicMs() + limit;
    left = now;
  }
  return left;
}

}  // namespace kova::platform
