/*
 * Runs a TCP listener in one thread round a poll loop, turning received bytes into job files,
 * label pictures and report lines. Each chunk goes from Server::read into the connection's preview
 * stream, which calls back into onLabel and onJob while it is being fed or finished. Those
 * callbacks find the current chunk through the Connection, so a job that ends inside a chunk gets
 * just its own bytes. Job numbers and the report file are shared by all connections. Connections
 * must be ended before the report file is closed, because ending one can still write a report.
 */
#include "virtual_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>

namespace kova::cli {

namespace {

// A signal handler gets no context, so the pipe that wakes the poll loop lives at file level.
// run() creates it before it installs the handler.
int g_signalPipe[2] = {-1, -1};

// Only write is called here, as it may be used inside a signal handler. The pipe does not block,
// so a full one drops the byte instead of hanging.
void onSignal(int) {
  const char c = 1;
  ssize_t n = write(g_signalPipe[1], &c, 1);
  (void)n;
}

// Seconds on a clock that does not jump when the system time is set; only differences between two
// values mean anything.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Connection {
  int id = 0;
  // -1 marks an ended connection: run() removes it from the list, and onJob adds the fault to a
  // report only in this state.
  int fd = -1;
  uint64_t received = 0;
  bool stalled = false;  // no more reading
  // Bytes that may be read now under --drip, at most one second's worth, and when they were last
  // topped up.
  double tokens = 0, lastRefill = 0;
  std::unique_ptr<preview::Stream> stream;
  // The job its bytes go to: number (0 none yet), its file, and the labels drawn so far.
  int job = 0;
  // Null between jobs and also when the file could not be created; the job is then still parsed
  // and reported.
  FILE* file = nullptr;
  int labels = 0;
  // The chunk being read: its bytes and the stream offset of its first byte; written up to.
  const uint8_t* chunk = nullptr;
  size_t chunkSize = 0;
  uint64_t chunkStart = 0, written = 0;
  std::string fault;
};

class Server {
 public:
  explicit Server(const ServeConfig& c) : c_(c), printer_(c.profile) {}
  int run();

 private:
  bool listenOn();
  void accept();
  void read(Connection& k);
  void end(Connection& k, const std::string& why, bool reset);
  void startJob(Connection& k);
  void writeUpTo(Connection& k, uint64_t end);
  void onLabel(Connection& k, preview::Label& l);
  void onJob(Connection& k, preview::JobReport& j);
  std::string path(const std::string& name) const { return c_.out + "/" + name; }

  ServeConfig c_;
  preview::Printer printer_;
  int listenFd_ = -1;
  // A list keeps its elements in place, which the stream callbacks and the poll loop need, as both
  // hold pointers to connections. Declared after printer_, it is destroyed before it.
  std::list<Connection> conns_;
  int nextConnection_ = 1;
  int nextJob_ = 1;
  long long jobsDone_ = 0;
  double lastActivity_ = 0;
  FILE* jsonl_ = nullptr;
};

bool Server::listenOn() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const std::string port = std::to_string(c_.port);
  if (getaddrinfo(c_.host.c_str(), port.c_str(), &hints, &list) != 0 || !list) {
    std::fprintf(stderr, "kova serve: cannot resolve %s\n", c_.host.c_str());
    return false;
  }
  // The first address that can be bound is used and the others are left alone.
  for (addrinfo* a = list; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (c_.stallAfter) {
      // A small receive buffer, so that a stalled host notices soon.
      int size = 16384;
      // Set before listen, so that accepted connections inherit the size.
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // Refusing: the address is held but nothing listens, so connections are refused.
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && (c_.refuse || listen(fd, 64) == 0)) {
      // The bound address is read back because with port 0 only the system knows the port.
      sockaddr_storage got{};
      socklen_t len = sizeof got;
      getsockname(fd, reinterpret_cast<sockaddr*>(&got), &len);
      char host[NI_MAXHOST], serv[NI_MAXSERV];
      getnameinfo(reinterpret_cast<sockaddr*>(&got), len, host, sizeof host, serv, sizeof serv,
                  NI_NUMERICHOST | NI_NUMERICSERV);
      const bool v6 = got.ss_family == AF_INET6;
      std::printf("listening on %s%s%s:%s%s\n", v6 ? "[" : "", host, v6 ? "]" : "", serv,
                  c_.refuse ? " (refusing connections)" : "");
      // A host program reading this through a pipe gets the line at once and knows it can connect.
      std::fflush(stdout);
      listenFd_ = fd;
      break;
    }
    std::fprintf(stderr, "kova serve: cannot listen on %s:%d: %s\n", c_.host.c_str(), c_.port,
                 std::strerror(errno));
    ::close(fd);
  }
  freeaddrinfo(list);
  return listenFd_ >= 0;
}

void Server::startJob(Connection& k) {
  k.job = nextJob_++;
  k.labels = 0;
  const std::string name = path("job-" + std::to_string(k.job) + ".kova");
  k.file = std::fopen(name.c_str(), "wb");
  if (!k.file) std::fprintf(stderr, "kova serve: cannot create %s\n", name.c_str());
}

// Writes the chunk's bytes up to stream offset `end` into the current job's file.
void Server::writeUpTo(Connection& k, uint64_t end) {
  // Returning early for bytes already written stops onJob and the final call in read() from
  // storing them twice, and creates no empty job when a chunk ends just where a job does.
  if (!k.chunk || end <= k.written) return;
  if (k.job == 0) startJob(k);
  // Stream offsets become positions in the chunk: with chunkStart 1000, 500 bytes, written 1200
  // and end 1300, bytes 200 to 299 are written and written becomes 1300. An end past the chunk is
  // cut to its size.
  const uint64_t from = k.written - k.chunkStart;
  const uint64_t to = std::min<uint64_t>(end - k.chunkStart, k.chunkSize);
  if (k.file && to > from) std::fwrite(k.chunk + from, 1, static_cast<size_t>(to - from), k.file);
  if (k.file) std::fflush(k.file);
  k.written = k.chunkStart + to;
}

void Server::onLabel(Connection& k, preview::Label& l) {
  if (k.job == 0) startJob(k);
  // Writing the picture needs the full path. The label number goes up even if the write fails.
  l.file = path("job-" + std::to_string(k.job) + "-label-" + std::to_string(++k.labels) + ".png");
  std::string error;
  if (!preview::writePng(l.picture, l.dpi, l.file, &error))
    std::fprintf(stderr, "kova serve: %s\n", error.c_str());
  // The report names the file without the folder.
  l.file = "job-" + std::to_string(k.job) + "-label-" + std::to_string(k.labels) + ".png";
}

void Server::onJob(Connection& k, preview::JobReport& j) {
  if (k.job == 0) startJob(k);
  // The job's last bytes must be in the file before it is closed; bytes after j.end stay for the
  // next job.
  writeUpTo(k, j.end);
  if (k.file) std::fclose(k.file);
  k.file = nullptr;
  // Drops the opening brace so that this object's members can follow the server's own. Below, the
  // first key is cut at its colon and replaced, which relies on the job number coming first; the
  // closing brace of the report also closes the line.
  const std::string rest = preview::jobJson(j).substr(1);
  std::string line = "{\"job\":" + std::to_string(k.job) +
                     ",\"connection\":" + std::to_string(k.id) + ",\"file\":\"job-" +
                     std::to_string(k.job) + ".kova\"";
  // A job that was complete before the connection ended carries no fault; the one cut short does.
  if (k.fd < 0 && !k.fault.empty()) line += ",\"fault\":" + preview::jsonString(k.fault);
  // The stream's own job number follows as "job_in_connection".
  line += ",\"job_in_connection\":" + rest.substr(rest.find(':') + 1);
  std::fprintf(jsonl_, "%s\n", line.c_str());
  std::fflush(jsonl_);
  k.job = 0;
  ++jobsDone_;
  // More bytes of this chunk belong to the next job.
  if (k.chunk && k.written < k.chunkStart + k.chunkSize) startJob(k);
}

void Server::accept() {
  for (;;) {
    // The listener does not block, so the loop takes every waiting connection and returns when
    // accept4 has no more.
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    conns_.emplace_back();
    Connection& k = conns_.back();
    k.id = nextConnection_++;
    k.fd = fd;
    k.lastRefill = now();
    // Starts with a full second's allowance, so the first read need not wait.
    k.tokens = static_cast<double>(c_.drip);
    Connection* kp = &k;
    k.stream = printer_.stream([this, kp](preview::Label& l) { onLabel(*kp, l); },
                               [this, kp](preview::JobReport& j) { onJob(*kp, j); });
    lastActivity_ = now();
  }
}

// The fault and the closed fd must be set before finish(), because onJob looks at both. Clearing
// the chunk keeps onJob from writing bytes or starting another job.
void Server::end(Connection& k, const std::string& why, bool reset) {
  if (!why.empty()) k.fault = why;
  if (k.fd >= 0) {
    if (reset) {
      // A linger time of zero makes close send a reset instead of an orderly end.
      linger l{1, 0};
      setsockopt(k.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(k.fd);
    k.fd = -1;
  }
  k.chunk = nullptr;
  k.stream->finish();
  // Still open only if finish() reported no job.
  if (k.file) std::fclose(k.file);
  k.file = nullptr;
}

void Server::read(Connection& k) {
  uint8_t buf[65536];
  size_t want = sizeof buf;
  const uint64_t limit = c_.closeAfter   ? c_.closeAfter
                         : c_.resetAfter ? c_.resetAfter
                                         : c_.stallAfter;
  // The fault strikes at the exact byte: with a limit of 100000 and a first read of 65536, the
  // next asks for at most 34464.
  if (limit) want = static_cast<size_t>(std::min<uint64_t>(want, limit - k.received));
  if (c_.drip) {
    const double t = now();
    // At 1000 bytes a second, 0.02 seconds add 20 tokens. Fractions stay in tokens until they make
    // a whole byte.
    k.tokens =
        std::min<double>(static_cast<double>(c_.drip), k.tokens + (t - k.lastRefill) * c_.drip);
    k.lastRefill = t;
    want = std::min<size_t>(want, static_cast<size_t>(k.tokens));
    if (want == 0) return;
  }
  const ssize_t n = recv(k.fd, buf, want, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) {
    end(k, "", false);
    return;
  }
  lastActivity_ = now();
  k.tokens -= static_cast<double>(n);
  // buf lives on the stack, so the pointer is cleared again once the stream and the last write are
  // done with it.
  k.chunk = buf;
  k.chunkSize = static_cast<size_t>(n);
  // Taken before feed, while the stream's offset is still that of the chunk's first byte.
  k.chunkStart = k.stream->offset();
  k.written = k.chunkStart;
  if (k.job == 0) startJob(k);
  k.stream->feed(buf, static_cast<size_t>(n));
  writeUpTo(k, k.chunkStart + k.chunkSize);
  k.chunk = nullptr;
  k.received += static_cast<uint64_t>(n);
  if (limit && k.received >= limit) {
    const std::string at = std::to_string(k.received) + " bytes";
    if (c_.closeAfter)
      end(k, "closed after " + at, false);
    else if (c_.resetAfter)
      end(k, "reset after " + at, true);
    else {
      // The socket stays open but is no longer polled, so buffers fill up and the host's writes
      // stall.
      k.stalled = true;
      k.fault = "stopped reading after " + at;
    }
  }
}

int Server::run() {
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  if (!listenOn()) return 1;
  jsonl_ = std::fopen(path("jobs.jsonl").c_str(), "ab");
  if (!jsonl_) {
    std::fprintf(stderr, "kova serve: cannot write %s\n", path("jobs.jsonl").c_str());
    return 1;
  }
  lastActivity_ = now();
  bool stop = false;
  int rc = 0;
  while (!stop) {
    std::vector<pollfd> fds;
    fds.push_back({g_signalPipe[0], POLLIN, 0});
    // The order is fixed: signal pipe, listener, then polled[i] at index i + 2. A refusing socket
    // never listens, so no events are asked for.
    fds.push_back({listenFd_, static_cast<short>(c_.refuse ? 0 : POLLIN), 0});
    std::vector<Connection*> polled;
    bool dripWait = false;
    for (Connection& k : conns_) {
      if (k.fd < 0 || k.stalled) continue;
      // Polling a connection without allowance would return at once, again and again; it waits for
      // the 20 ms timeout instead.
      if (c_.drip && k.tokens < 1) {
        dripWait = true;
        continue;
      }
      fds.push_back({k.fd, POLLIN, 0});
      polled.push_back(&k);
    }
    int timeout = 1000;
    if (dripWait) timeout = 20;
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      rc = 1;
      break;
    }
    if (fds[0].revents & POLLIN) {
      std::printf("stopping: signal received\n");
      stop = true;
    }
    if (!stop && (fds[1].revents & POLLIN)) accept();
    for (size_t i = 0; !stop && i < polled.size(); ++i)
      if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) read(*polled[i]);
    if (c_.drip) {
      // Connections left out of the poll never reach read(), so their allowance has to grow here.
      const double t = now();
      for (Connection& k : conns_) {
        k.tokens =
            std::min<double>(static_cast<double>(c_.drip), k.tokens + (t - k.lastRefill) * c_.drip);
        k.lastRefill = t;
      }
    }
    // Only now are the pointers in polled no longer used, so ended connections can go.
    conns_.remove_if([](const Connection& k) { return k.fd < 0; });
    if (c_.maxJobs && jobsDone_ >= c_.maxJobs) {
      std::printf("stopping: %lld jobs received\n", jobsDone_);
      stop = true;
    }
    // Stalled connections do not hold off the idle stop, while an open one that is merely silent
    // does.
    const bool anyOpen =
        std::any_of(conns_.begin(), conns_.end(), [](const Connection& k) { return !k.stalled; });
    if (!stop && c_.idleExit && !anyOpen &&
        now() - lastActivity_ >= static_cast<double>(c_.idleExit)) {
      std::printf("stopping: idle for %lld seconds\n", c_.idleExit);
      stop = true;
    }
  }
  // Every byte received is kept: open jobs end as they are.
  for (Connection& k : conns_)
    end(k, k.fault.empty() ? "the virtual printer stopped" : k.fault, false);
  conns_.clear();
  // Comes after the connections have ended, as their last reports still go to jsonl_.
  if (listenFd_ >= 0) ::close(listenFd_);
  std::fclose(jsonl_);
  std::fflush(stdout);
  return rc;
}

}  // namespace

int serve(const ServeConfig& config) {
  Server s(config);
  return s.run();
}

}  // namespace kova::cli
