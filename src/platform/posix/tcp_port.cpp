#include "platform/tcp_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "codes/codes.h"
#include "platform/fd_io.h"
#include "platform/open_failure.h"

namespace kova::platform {

namespace {

// How long close waits for the printer to take the last bytes and hang up.
constexpr int kCloseLingerMs = 1000;

int connectOnce(const HostPort& where, int timeoutMs, int& fdOut) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  char service[8];
  auto res = std::to_chars(service, service + sizeof service - 1, where.port);
  *res.ptr = '\0';
  const std::string target = where.host + ":" + service;
  if (int e = getaddrinfo(where.host.c_str(), service, &hints, &list); e != 0 || !list) {
    noteOpenFailure("the host " + where.host + " cannot be found: " + gai_strerror(e));
    return err::kBadAddress.code;
  }
  int rc = err::kCannotConnect.code;
  std::string why = "no address to connect to";
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) continue;
    int r = connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int64_t deadline = monotonicMs() + timeoutMs;
      do {
        r = poll(&p, 1, static_cast<int>(std::max<int64_t>(0, deadline - monotonicMs())));
      } while (r < 0 && errno == EINTR);
      int soErr = 0;
      socklen_t len = sizeof soErr;
      if (r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) == 0 && soErr == 0)
        r = 0;
      else
        why = r == 0 ? "no answer within " + std::to_string(timeoutMs) + " ms"
                     : systemErrorText(soErr ? soErr : errno);
      if (r != 0) r = -1;
    } else if (r != 0) {
      why = systemErrorText(errno);
    }
    if (r == 0) {
      fdOut = fd;
      rc = 0;
      break;
    }
    close(fd);
  }
  freeaddrinfo(list);
  if (rc) noteOpenFailure("cannot connect to " + target + ": " + why);
  return rc;
}

class TcpPort : public Port {
 public:
  TcpPort(HostPort where, int fd) : where_(std::move(where)), fd_(fd) {}
  ~TcpPort() override { hangUp(); }

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    if (fd_ >= 0 && peerHasClosed()) abortConnection();
    // A connection lost in an earlier job is made again, so that a retried job is sent whole.
    if (fd_ < 0 && connectOnce(where_, std::max(timeouts.noProgressMs, 1), fd_) != 0) {
      fd_ = -1;
      return 0;
    }
    const FdWriteResult r =
        writeAll(fd_, FdKind::Socket, request.bytes, request.count, timeouts, progress);
    uint64_t written = r.written;
    // Bytes the kernel took are not yet the printer's: whatever the mode flag, a job counts as
    // written only once the printer has acknowledged every byte, without closing or resetting
    // the connection first.
    if (!r.failed && written == request.count)
      written = drainOutput(fd_, FdKind::Socket, timeouts, true).counted(written);
    // The rest of a failed job must never reach the printer after its retry: the connection
    // is reset, which drops what is still queued.
    if (written != request.count) abortConnection();
    return static_cast<uint32_t>(written);
  }

 private:
  // True when the printer has closed its side or the connection broke; answers it sent are
  // read and dropped.
  bool peerHasClosed() {
    char scratch[512];
    for (;;) {
      ssize_t n = recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
      if (n > 0) continue;
      if (n == 0) return true;
      if (errno == EINTR) continue;
      return errno != EAGAIN && errno != EWOULDBLOCK;
    }
  }
  void dropConnection() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // Ends the connection with a reset: bytes still queued are thrown away, not sent.
  void abortConnection() {
    if (fd_ < 0) return;
    const linger abort{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    dropConnection();
  }
  // Ends the connection in order: no more bytes from us, then wait briefly for the printer's
  // end of file so that the last bytes are not thrown away by a reset.
  void hangUp() {
    if (fd_ < 0) return;
    shutdown(fd_, SHUT_WR);
    int64_t deadline = monotonicMs() + kCloseLingerMs;
    char scratch[512];
    for (;;) {
      int64_t left = deadline - monotonicMs();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      ssize_t n = recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
      if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN))) break;
    }
    dropConnection();
  }

  HostPort where_;
  int fd_;
};

}  // namespace

int openTcpPort(const std::string& name, int connectTimeoutMs, std::unique_ptr<Port>& port) {
  if (name.empty()) return err::kBadName.code;
  HostPort where;
  if (!parseHostPort(name, where)) return err::kBadAddress.code;
  int fd = -1;
  if (int rc = connectOnce(where, connectTimeoutMs, fd)) return rc;
  port = std::make_unique<TcpPort>(std::move(where), fd);
  return 0;
}

}  // namespace kova::platform
