// Writing to a descriptor and waiting for its output to leave, driven through scripted system
// calls: interrupted calls, a full descriptor, short writes, errors, and a clock that only
// moves when the script says so.
#include "platform/fd_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace kova {
namespace {

using platform::DrainResult;
using platform::FdKind;
using platform::FdWriteResult;
using platform::Timeouts;

// One answer of a scripted call: its result (bytes taken by a write, the result of poll, or
// the queued count), the errno that goes with -1, the events poll reports, and how far the
// clock moves during the call.
struct Step {
  long long result;
  int error = 0;
  int64_t advanceMs = 0;
  short revents = 0;
};

constexpr Step kInterrupted{-1, EINTR};
constexpr Step kFull{-1, EAGAIN};
constexpr Step kReady{1, 0, 0, POLLOUT};

class ScriptedCalls : public platform::FdCalls {
 public:
  std::deque<Step> writes;  // once empty: every write takes all it is given
  std::deque<Step> polls;   // once empty: every poll waits out its time and reports nothing
  std::deque<Step> queue;   // once empty: the last count stays
  int flags = O_NONBLOCK;
  int64_t now = 0;
  std::string taken;
  std::vector<int> pollWaits;
  int calls = 0;

  ssize_t write(int, const void* bytes, size_t count) override { return take(bytes, count); }
  ssize_t send(int, const void* bytes, size_t count, int flags) override {
    EXPECT_TRUE(flags & MSG_NOSIGNAL);
    return take(bytes, count);
  }
  int poll(pollfd* p, nfds_t, int timeoutMs) override {
    pollWaits.push_back(timeoutMs);
    if (polls.empty()) {
      now += timeoutMs;
      return 0;
    }
    const Step s = next(polls);
    p->revents = s.revents;
    errno = s.error;
    return static_cast<int>(s.result);
  }
  int statusFlags(int) override { return flags; }
  uint64_t queuedOutput(int) override {
    if (queue.empty()) return 0;
    const uint64_t count = static_cast<uint64_t>(queue.front().result);
    if (queue.size() > 1) queue.pop_front();
    return count;
  }
  int64_t nowMs() override { return now; }

 private:
  Step next(std::deque<Step>& script) {
    const Step s = script.front();
    script.pop_front();
    now += s.advanceMs;
    return s;
  }
  ssize_t take(const void* bytes, size_t count) {
    // A loop that never ends is cut short here, so that it fails instead of hanging.
    if (++calls > 10000) {
      errno = EIO;
      return -1;
    }
    long long n = static_cast<long long>(count);
    if (!writes.empty()) {
      const Step s = next(writes);
      if (s.result < 0) {
        errno = s.error;
        return -1;
      }
      n = std::min(n, s.result);
    }
    taken.append(static_cast<const char*>(bytes), static_cast<size_t>(n));
    return static_cast<ssize_t>(n);
  }
};

std::vector<Step> repeated(const Step& s, int times, std::vector<Step> before = {}) {
  before.insert(before.end(), static_cast<size_t>(times), s);
  return before;
}

struct WriteCase {
  const char* what;
  FdKind kind;
  int flags;
  std::vector<Step> writes;
  std::vector<Step> polls;
  uint64_t written;
  bool failed;
  std::vector<uint64_t> progress;  // the written counts reported
};

TEST(WriteAll, InterruptedFullAndShortWrites) {
  const std::string bytes = "0123456789ABCDEFGHIJ";  // 20 bytes
  const Step slowByte{1, 0, 3000};                   // one byte taken after three seconds
  const Step lateInterrupt{-1, EINTR, 1};
  const Step lateFull{-1, EAGAIN, 1};
  const WriteCase cases[] = {
      {"interrupted, short, full, then the rest",
       FdKind::Socket,
       0,
       {kInterrupted, {3}, kFull, {5}, kInterrupted},
       {kReady},
       20,
       false,
       {3, 8, 20}},
      {"full until the no-progress limit",
       FdKind::Socket,
       0,
       repeated(kFull, 100, {{4}}),
       {},
       4,
       false,
       {4}},
      {"full while poll keeps saying ready: still ends at the limit",
       FdKind::Other,
       O_NONBLOCK,
       repeated(lateFull, 20000),
       repeated({1, 0, 0, POLLOUT}, 20000),
       0,
       false,
       {}},
      {"interrupted without end: ends at the limit",
       FdKind::Socket,
       0,
       repeated(lateInterrupt, 20000),
       {},
       0,
       false,
       {}},
      {"progress keeps the write going past the limit",
       FdKind::File,
       0,
       repeated(slowByte, 20),
       {},
       20,
       false,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"broken pipe", FdKind::Other, O_NONBLOCK, {{6}, {-1, EPIPE}}, {}, 6, true, {6}},
      {"reset", FdKind::Socket, 0, {{7}, {-1, ECONNRESET}}, {}, 7, true, {7}},
      {"nothing taken", FdKind::Other, O_NONBLOCK, {{0}}, {}, 0, true, {}},
      {"a pipe that blocks is written only once poll says so",
       FdKind::Other,
       0,
       {},
       {kReady},
       20,
       false,
       {20}},
      {"a pipe that blocks and never takes bytes ends at the limit",
       FdKind::Other,
       0,
       {},
       {},
       0,
       false,
       {}},
  };
  for (const WriteCase& c : cases) {
    ScriptedCalls calls;
    calls.flags = c.flags;
    calls.writes.assign(c.writes.begin(), c.writes.end());
    calls.polls.assign(c.polls.begin(), c.polls.end());
    std::vector<uint64_t> seen;
    const FdWriteResult r = platform::writeAll(
        3, c.kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Timeouts{},
        [&](uint64_t written, uint64_t total) {
          EXPECT_EQ(total, 20u);
          seen.push_back(written);
        },
        calls);
    EXPECT_EQ(r.written, c.written) << c.what;
    EXPECT_EQ(r.failed, c.failed) << c.what;
    EXPECT_EQ(calls.taken, bytes.substr(0, c.written)) << c.what;
    EXPECT_EQ(seen, c.progress) << c.what;
    EXPECT_LT(calls.calls, 10000) << c.what << ": the write did not end by itself";
    if (!c.failed && c.written < 20) {
      // It gave up once nothing had been taken for the limit, and not much later.
      EXPECT_GE(calls.now, 5000) << c.what;
      EXPECT_LE(calls.now, 5000 + 1000 + 20) << c.what;
    }
  }
}

TEST(WriteAll, WaitsAreSlicedAndABlockingPipeGetsAtMostOnePipeBufferAWrite) {
  ScriptedCalls calls;
  calls.flags = 0;
  calls.polls.assign({kReady, kReady, kReady});
  const std::string bytes(2 * PIPE_BUF + 10, 'b');
  Timeouts t;
  t.waitSliceMs = 250;
  t.noProgressMs = 800;
  const FdWriteResult r = platform::writeAll(
      3, FdKind::Other, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t, {}, calls);
  EXPECT_EQ(r.written, bytes.size());
  EXPECT_EQ(calls.taken, bytes);
  EXPECT_EQ(calls.pollWaits, (std::vector<int>{250, 250, 250}));

  // Without a poll that says ready, the waits add up to the limit: 250, 250, 250, 50.
  ScriptedCalls idle;
  idle.flags = 0;
  const FdWriteResult none = platform::writeAll(
      3, FdKind::Other, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), t, {}, idle);
  EXPECT_EQ(none.written, 0u);
  EXPECT_FALSE(none.failed);
  EXPECT_EQ(idle.pollWaits, (std::vector<int>{250, 250, 250, 50}));
}

struct DrainCase {
  const char* what;
  bool watchPeerClose;
  std::vector<Step> queue;
  std::vector<Step> polls;
  uint64_t left;
  bool broken;
  int64_t elapsedAtMost;
};

TEST(DrainOutput, EndsWhenEmptyAtTheLimitOrAtOnceOnAnErrorOrHangUp) {
  const Step hangUp{1, 0, 0, POLLHUP};
  const Step error{1, 0, 0, POLLERR};
  const Step peerClosed{1, 0, 0, POLLRDHUP};
  const DrainCase cases[] = {
      {"the queue empties", false, {{100}, {60}, {0}}, {}, 0, false, 4},
      {"already empty", false, {{0}}, {}, 0, false, 0},
      {"stuck: ends at the limit", false, {{100}}, {}, 100, false, 5002},
      {"shrinking slowly keeps the wait going",
       false,
       {{100}, {100}, {100}, {99}, {99}, {99}, {0}},
       {},
       0,
       false,
       12},
      {"hang-up while bytes are queued", false, {{100}}, {hangUp}, 100, true, 0},
      {"error while bytes are queued", false, {{100}}, {{0}, {0}, error}, 100, true, 0},
      {"reset that came with the last acknowledgement", true, {{0}}, {error}, 0, true, 0},
      {"peer closed before taking every byte", true, {{100}}, {peerClosed}, 100, true, 0},
      {"peer closed once it had every byte", true, {{100}, {0}}, {peerClosed}, 0, false, 0},
  };
  for (const DrainCase& c : cases) {
    ScriptedCalls calls;
    calls.queue.assign(c.queue.begin(), c.queue.end());
    calls.polls.assign(c.polls.begin(), c.polls.end());
    const DrainResult r =
        platform::drainOutput(3, FdKind::Socket, Timeouts{}, c.watchPeerClose, calls);
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.broken, c.broken) << c.what;
    EXPECT_LE(calls.now, c.elapsedAtMost) << c.what;
    for (int wait : calls.pollWaits) EXPECT_LE(wait, 2) << c.what;
  }
  // A drain that broke never counts the write whole; one that ended with bytes queued counts
  // what left.
  EXPECT_EQ((DrainResult{0, true}).counted(50), 49u);
  EXPECT_EQ((DrainResult{20, true}).counted(50), 30u);
  EXPECT_EQ((DrainResult{20, false}).counted(50), 30u);
  EXPECT_EQ((DrainResult{0, false}).counted(50), 50u);
}

}  // namespace
}  // namespace kova
