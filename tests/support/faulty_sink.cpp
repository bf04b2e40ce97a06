/*
 * Plays a printer on a loopback port: one thread accepts connections and starts another for each
 * of them. A serving thread reads a job's first line, asks for the expected bytes of that job
 * number, compares the rest as it arrives and breaks off where the plan says. The mutex guards the
 * counters, the schedule and the requests to close or open the port. The condition variable wakes
 * those who wait for such a request or for the last connection to end.
 */
#include "support/faulty_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

namespace kova::test {

namespace {

constexpr char kQueueLine[] = "\x02Q\r\n";
// STX "n", five digits of job number, seven of job length, CR LF.
constexpr size_t kJobLine = 16;

// Lingering for zero seconds makes close drop the connection with a reset instead of an orderly
// end.
void resetAndClose(int fd) {
  const linger abort{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close(fd);
}

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// True when the shorter of text and start is the beginning of the other.
bool startsAs(const std::string& text, std::string_view start) {
  const size_t n = std::min(text.size(), start.size());
  return text.compare(0, n, start.substr(0, n)) == 0;
}

// Reads a decimal field; -1 when a character is not a digit.
long long digits(const std::string& text, size_t at, size_t count) {
  long long v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

}  // namespace

FaultySink::FaultySink(const Settings& settings, std::function<std::string(int)> expected)
    : settings_(settings), expected_(std::move(expected)), random_(settings.seed) {
  nextFault_ = settings_.everyJobs;
  // Listens before the thread starts, so that the port number is known once the constructor
  // returns.
  listen();
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

FaultySink::~FaultySink() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
    cv_.notify_all();
  }
  // The accept thread goes first: it alone adds to the list of serving threads, which can then be
  // walked without the lock.
  acceptThread_.join();
  for (std::thread& t : threads_) t.join();
  if (listenFd_ >= 0) close(listenFd_);
}

// The port is 0 the first time, so the system picks a free one. Later calls bind the number found
// then, which keeps the address valid across a refusal.
bool FaultySink::listen() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Set before listening, so that every connection has the small buffer from its start.
  setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &settings_.receiveBuffer,
             sizeof settings_.receiveBuffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port_));
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0) {
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

void FaultySink::acceptLoop() {
  std::unique_lock<std::mutex> lock(mu_);
  while (!stop_) {
    // Only this thread closes or opens the port, so that it never waits on a closed one.
    if (closeRequested_) {
      close(listenFd_);
      listenFd_ = -1;
      closeRequested_ = false;
      cv_.notify_all();
    }
    if (reopenRequested_) {
      listen();
      reopenRequested_ = false;
      cv_.notify_all();
    }
    const int fd = listenFd_;
    lock.unlock();
    int conn = -1;
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      // The short wait, made without the lock, lets requests and the stop flag be seen within
      // milliseconds.
      if (poll(&p, 1, 5) > 0) conn = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    } else {
      sleepMs(1);
    }
    lock.lock();
    if (conn >= 0) {
      // Counted before its thread runs, so that waitIdle cannot miss a connection just accepted.
      ++open_;
      threads_.emplace_back([this, conn] { serve(conn); });
    }
  }
}

void FaultySink::refuse() {
  std::unique_lock<std::mutex> lock(mu_);
  closeRequested_ = true;
  // The caller must not hold the mutex. Stopping also ends the wait, as the accept thread may be
  // gone by then.
  cv_.wait(lock, [&] { return !closeRequested_ || stop_; });
}

void FaultySink::afterJob() {
  std::unique_lock<std::mutex> lock(mu_);
  if (listenFd_ >= 0) return;
  reopenRequested_ = true;
  cv_.wait(lock, [&] { return !reopenRequested_ || stop_; });
}

bool FaultySink::waitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return open_ == 0; });
}

// Counts jobs over all connections. With everyJobs at 25, job 25 gets the first fault and each
// later one follows 12 to 37 jobs on, the kinds taking turns. For a job of 100000 bytes and a
// margin of 65536 the fault falls at offset 16 to 34464; a job too short for the margin gets it
// right behind its first line.
FaultySink::Plan FaultySink::planFor(size_t jobLength) {
  std::lock_guard<std::mutex> lock(mu_);
  Plan plan;
  if (++jobsStarted_ < nextFault_) return plan;
  const int every = settings_.everyJobs;
  nextFault_ = jobsStarted_ + std::uniform_int_distribution<int>(every / 2, every * 3 / 2)(random_);
  plan.fault = true;
  plan.kind = static_cast<Fault>(faultCount_++ % kFaults);
  const size_t last = jobLength > kJobLine + settings_.margin ? jobLength - settings_.margin : 0;
  plan.at = std::uniform_int_distribution<size_t>(kJobLine, std::max(kJobLine, last))(random_);
  return plan;
}

void FaultySink::serve(int fd) {
  std::string line;      // the first line of the next job, while it arrives
  std::string expected;  // the bytes of the job under way
  size_t got = 0;        // of them arrived
  int number = 0;
  bool inJob = false;
  bool judged = true;  // false once the bytes went wrong: the rest is not counted
  Plan plan;
  char buf[1 << 16];
  for (;;) {
    if (inJob && plan.fault && got == plan.at) {
      // Cleared at once, or a pause would start again at the same offset when the loop goes on.
      plan.fault = false;
      {
        std::lock_guard<std::mutex> lock(mu_);
        ++injected_[static_cast<size_t>(plan.kind)];
      }
      if (plan.kind == Fault::Reset) {
        resetAndClose(fd);
        fd = -1;
        break;
      }
      if (plan.kind == Fault::Close) {
        // No more reading: wait for the host to give the connection up.
        shutdown(fd, SHUT_WR);
        pollfd p{fd, POLLRDHUP, 0};
        for (int i = 0; i < 200 && !(p.revents & (POLLHUP | POLLERR | POLLRDHUP)); ++i)
          poll(&p, 1, 50);
        break;
      }
      if (plan.kind == Fault::PauseThenRead) {
        sleepMs(settings_.pauseMs);
        continue;
      }
      if (plan.kind == Fault::PauseThenReset) sleepMs(settings_.pauseMs / 3);
      // The port is closed before the reset goes out, so a host that reconnects on the reset finds
      // it closed.
      if (plan.kind == Fault::Refuse) refuse();
      resetAndClose(fd);
      fd = -1;
      break;
    }
    // Reads never cross the first line of a job, a job's end, or the point of a fault.
    size_t want = inJob ? expected.size() - got : kJobLine - line.size();
    // Cutting the read here makes got meet the fault's offset exactly, which the equality test
    // above relies on.
    if (inJob && plan.fault) want = std::min(want, plan.at - got);
    want = std::min(want, sizeof buf);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_) break;
      continue;
    }
    const ssize_t n = read(fd, buf, want);
    if (n <= 0) break;
    // After wrong bytes the connection is still read, but what comes is thrown away and not
    // counted again.
    if (!judged) continue;
    if (inJob) {
      if (std::memcmp(buf, expected.data() + got, static_cast<size_t>(n)) != 0) {
        std::lock_guard<std::mutex> lock(mu_);
        ++corrupt_;
        judged = false;
        continue;
      }
      got += static_cast<size_t>(n);
      if (got == expected.size()) {
        std::lock_guard<std::mutex> lock(mu_);
        ++arrived_[number];
        inJob = false;
      }
      continue;
    }
    for (ssize_t i = 0; i < n; ++i) {
      line += buf[i];
      if (line == kQueueLine) line.clear();
      if (!startsAs(line, "\x02n") && !startsAs(line, kQueueLine)) {
        std::lock_guard<std::mutex> lock(mu_);
        // Counts the line so far and the unread rest of this buffer: 16 bytes starting with "X"
        // give 1 + 15.
        stray_ += line.size() + static_cast<size_t>(n - i - 1);
        judged = false;
        break;
      }
    }
    if (!judged || line.size() < kJobLine) continue;
    number = static_cast<int>(digits(line, 2, 5));
    const long long length = digits(line, 7, 7);
    // A number that is not all digits gives empty expected bytes, which the check below counts as
    // corrupt.
    expected = number >= 0 ? expected_(number) : std::string();
    if (length < 0 || static_cast<size_t>(length) != expected.size() ||
        expected.compare(0, kJobLine, line) != 0) {
      std::lock_guard<std::mutex> lock(mu_);
      ++corrupt_;
      judged = false;
      continue;
    }
    line.clear();
    got = kJobLine;
    inJob = true;
    plan = planFor(expected.size());
  }
  // A reset has already closed the descriptor and left -1, so it is not closed twice.
  if (fd >= 0) close(fd);
  std::lock_guard<std::mutex> lock(mu_);
  --open_;
  cv_.notify_all();
}

std::map<int, int> FaultySink::arrived() const {
  std::lock_guard<std::mutex> lock(mu_);
  return arrived_;
}

int FaultySink::corrupt() const {
  std::lock_guard<std::mutex> lock(mu_);
  return corrupt_;
}

uint64_t FaultySink::stray() const {
  std::lock_guard<std::mutex> lock(mu_);
  return stray_;
}

std::vector<int> FaultySink::injected() const {
  std::lock_guard<std::mutex> lock(mu_);
  return injected_;
}

}  // namespace kova::test
