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

int64_t noProgressLimit(const Timeouts& t) {
  return t.noProgressMs > 0 ? t.noProgressMs : 5000;
}

// The next wait: up to the deadline, at most one slice (and at most `cap` when given).
int waitMs(int64_t deadline, const Timeouts& t, FdCalls& calls, int cap = 0) {
  const int64_t left = deadline - calls.nowMs();
  if (left <= 0) return 0;
  int slice = t.waitSliceMs > 0 ? t.waitSliceMs : 1000;
  if (cap > 0) slice = std::min(slice, cap);
  return static_cast<int>(std::min<int64_t>(left, slice));
}

// While bytes are still queued, the queue is looked at again this often.
constexpr int kDrainPollMs = 2;
constexpr int kQuickLooks = 8;
constexpr int kSpinLooks = 256;

}  // namespace

ssize_t FdCalls::write(int fd, const void* bytes, size_t count) {
  return ::write(fd, bytes, count);
}

ssize_t FdCalls::send(int fd, const void* bytes, size_t count, int flags) {
  return ::send(fd, bytes, count, flags);
}

int FdCalls::poll(pollfd* fds, nfds_t count, int timeoutMs) {
  return ::poll(fds, count, timeoutMs);
}

int FdCalls::statusFlags(int fd) {
  return fcntl(fd, F_GETFL);
}

uint64_t FdCalls::queuedOutput(int fd) {
  int pending = 0;
  if (ioctl(fd, TIOCOUTQ, &pending) != 0 || pending < 0) return 0;
  return static_cast<uint64_t>(pending);
}

int64_t FdCalls::nowMs() {
  return monotonicMs();
}

void FdCalls::pause(int micros) {
  timespec t{0, static_cast<long>(micros) * 1000};
  nanosleep(&t, nullptr);
}

FdCalls& systemFdCalls() {
  static FdCalls calls;
  return calls;
}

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
                       const Timeouts& timeouts, const ProgressFn& progress, FdCalls& calls) {
  FdWriteResult res;
  const int64_t limit = noProgressLimit(timeouts);
  int64_t deadline = calls.nowMs() + limit;
  const bool socket = kind == FdKind::Socket;
  const int flags = socket ? 0 : calls.statusFlags(fd);
  // A pipe or device that blocks is written only once poll says it takes bytes, and then no
  // more than a pipe takes at once, so that the write itself does not block.
  const bool pollFirst = !socket && kind != FdKind::File && flags >= 0 && !(flags & O_NONBLOCK);
  const uint64_t chunk = pollFirst ? kBlockingChunk : kChunk;
  bool ready = !pollFirst;
  // Changing the signal mask takes a lock that every thread of the process shares: only a pipe
  // can raise SIGPIPE (sockets are written with MSG_NOSIGNAL), so only a pipe pays for it.
  std::optional<SigpipeGuard> guard;
  if (kind == FdKind::Pipe) guard.emplace();
  while (res.written < count) {
    if (calls.nowMs() >= deadline) break;
    if (!ready) {
      pollfd p{fd, POLLOUT, 0};
      // An error or hang-up also ends the wait: the write that follows reports it.
      if (calls.poll(&p, 1, waitMs(deadline, timeouts, calls)) > 0) ready = true;
      continue;
    }
    const uint64_t want = std::min(count - res.written, chunk);
    const ssize_t n = socket
                          ? calls.send(fd, bytes + res.written, want, MSG_NOSIGNAL | MSG_DONTWAIT)
                          : calls.write(fd, bytes + res.written, want);
    if (n > 0) {
      res.written += static_cast<uint64_t>(n);
      deadline = calls.nowMs() + limit;
      ready = !pollFirst;
      if (progress) progress(res.written, count);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      ready = false;
      continue;
    }
    if (n < 0 && errno == EPIPE && guard) guard->raised();
    res.failed = true;
    break;
  }
  return res;
}

DrainResult drainOutput(int fd, FdKind kind, const Timeouts& timeouts, bool watchPeerClose,
                        FdCalls& calls) {
  if (kind == FdKind::File) {
    fdatasync(fd);
    return {};
  }
  if (kind != FdKind::Socket && kind != FdKind::Terminal) return {};
  const int64_t limit = noProgressLimit(timeouts);
  int64_t deadline = calls.nowMs() + limit;
  DrainResult res;
  res.left = calls.queuedOutput(fd);
  // A printer on the same host or segment acknowledges within microseconds: the queue is looked
  // at a few times at once (a sleep costs more than the wait), then after short pauses (10, 20,
  // ... 1280 microseconds), then every kDrainPollMs.
  for (int spin = 0; spin < kSpinLooks && res.left > 0; ++spin) res.left = calls.queuedOutput(fd);
  int quickLooks = 0;
  for (;;) {
    // Errors and hang-ups are looked for even once the queue is empty: a reset that came with
    // the last acknowledgement still means that the peer may have dropped the bytes.
    pollfd p{fd, static_cast<short>(watchPeerClose ? POLLRDHUP : 0), 0};
    const bool quick = res.left > 0 && quickLooks < kQuickLooks;
    const int r = calls.poll(
        &p, 1, res.left == 0 || quick ? 0 : waitMs(deadline, timeouts, calls, kDrainPollMs));
    if (quick && r == 0) calls.pause(10 << quickLooks++);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      res.broken = true;
      return res;
    }
    const uint64_t now = calls.queuedOutput(fd);
    if (now < res.left) deadline = calls.nowMs() + limit;
    res.left = now;
    // A peer that closes once it has every byte took the whole job; one that closes before
    // will not take the rest.
    if (r > 0 && (p.revents & POLLRDHUP)) {
      res.broken = res.left > 0;
      return res;
    }
    if (res.left == 0 || calls.nowMs() >= deadline) return res;
  }
}

}  // namespace kova::platform
