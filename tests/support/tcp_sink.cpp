/*
 * Runs a small TCP server on its own thread that serves one connection at a time. setBehaviour
 * leaves a plan under the mutex, run copies it when it accepts a connection, and the received
 * bytes go to done_ when that connection ends, which wakes waitConnections. Waits on sockets last
 * at most 50 ms, so that the thread notices stop_ soon.
 */
#include "support/tcp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace kova::test {

TcpSink::TcpSink(int receiveBuffer) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set on the listening socket before listen, because accepted sockets inherit it and the TCP
  // window is settled during the handshake.
  if (receiveBuffer > 0)
    setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listenFd_, 8);
  // The port was left at 0 for the system to choose, so the chosen one has to be read back.
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

TcpSink::~TcpSink() {
  stop_ = true;
  // The thread still uses listenFd_, so it must have ended before the descriptor is closed.
  thread_.join();
  close(listenFd_);
}

void TcpSink::setBehaviour(Behaviour b, size_t bytes, int pauseMs) {
  std::lock_guard<std::mutex> lock(mu_);
  behaviour_ = b;
  closeAfter_ = bytes;
  pauseMs_ = pauseMs;
}

std::vector<std::string> TcpSink::waitConnections(size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mu_);
  // On a timeout the result just holds fewer than count entries; callers have to check its size.
  cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done_.size() >= count; });
  return done_;
}

void TcpSink::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Behaviour b;
    size_t limit;
    int pauseMs;
    {
      // The plan is copied once, so a change made during this connection does not affect it.
      std::lock_guard<std::mutex> lock(mu_);
      b = behaviour_;
      limit = closeAfter_;
      pauseMs = pauseMs_;
    }
    if (b == Behaviour::StopReading) {
      int small = 4096;
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    std::string got;
    char buf[1 << 16];
    while (!stop_) {
      if (b == Behaviour::StopReading) {
        // Hold the connection open without reading, until the peer gives up.
        pollfd q{fd, POLLRDHUP, 0};
        if (poll(&q, 1, 50) > 0 && (q.revents & (POLLRDHUP | POLLHUP | POLLERR))) break;
        continue;
      }
      size_t want = sizeof buf;
      // Reads never pass the limit, so the subtraction cannot wrap. With a limit of 100000 and
      // full reads, want is 65536, then 34464, then 0, which triggers the behaviour.
      if (b != Behaviour::Read) want = std::min(want, limit - got.size());
      if (want == 0 && b == Behaviour::CloseAfter) {
        // Unread bytes are left behind, so close sends a reset: the connection breaks.
        linger lg{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        break;
      }
      if (want == 0 && b == Behaviour::HangUpAfter) {
        // The peer sees the end of the stream but can go on sending; the connection is then held
        // unread until the peer closes.
        shutdown(fd, SHUT_WR);
        b = Behaviour::StopReading;
        continue;
      }
      if (want == 0 && b == Behaviour::PauseAfter) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        b = Behaviour::Read;
        continue;
      }
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 50) <= 0) continue;
      ssize_t n = read(fd, buf, want);
      // End of stream and a read error both end the connection, and the bytes received until then
      // are kept.
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
      total_ += static_cast<uint64_t>(n);
    }
    close(fd);
    std::lock_guard<std::mutex> lock(mu_);
    // Stored under the same lock as the reset to Read, so a test that has seen this connection end
    // can set the next behaviour without it being overwritten here.
    done_.push_back(std::move(got));
    // After a broken connection the sink is back to reading whole jobs.
    behaviour_ = Behaviour::Read;
    cv_.notify_all();
  }
}

}  // namespace kova::test
