// Kind 10: raw TCP through Winsock. A job counts as written when the printer has acknowledged
// every byte (the connection's statistics show nothing in flight) and no reset arrived; after a
// short write the connection is aborted, so that no part of the failed job follows the retry.
#include "platform/tcp_port.h"

#include <winsock2.h>
// After winsock2.h:
#include <windows.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "codes/codes.h"
#include "platform/clock.h"
#include "platform/open_failure.h"
#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

constexpr int kChunk = 64 * 1024;

// The connection statistics of Windows 10 (1703) and later, as the system defines them; on
// older systems the request fails.
struct TcpInfo0 {
  int State;
  ULONG Mss;
  ULONG64 ConnectionTimeMs;
  BOOLEAN TimestampsEnabled;
  ULONG RttUs;
  ULONG MinRttUs;
  ULONG BytesInFlight;
  ULONG Cwnd;
  ULONG SndWnd;
  ULONG RcvWnd;
  ULONG RcvBuf;
  ULONG64 BytesOut;
  ULONG64 BytesIn;
  ULONG BytesReordered;
  ULONG BytesRetrans;
  ULONG FastRetrans;
  ULONG DupAcksIn;
  ULONG TimeoutEpisodes;
  UCHAR SynRetrans;
};
constexpr DWORD kTcpInfoRequest = _WSAIORW(IOC_VENDOR, 39);

// Waits until the socket can be written (or has failed): 1, 0 on timeout, -1 on an error.
int waitWritable(SOCKET s, int64_t ms) {
  fd_set write, fail;
  FD_ZERO(&write);
  FD_ZERO(&fail);
  FD_SET(s, &write);
  FD_SET(s, &fail);
  timeval tv{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
  int r = select(0, nullptr, &write, &fail, &tv);
  if (r <= 0) return r;
  return FD_ISSET(s, &fail) ? -1 : 1;
}

void abortConnection(SOCKET s) {
  linger hard{1, 0};
  setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
  closesocket(s);
}

int connectOnce(const HostPort& where, int timeoutMs, SOCKET& out) {
  if (!win::startWinsock()) return err::kCannotConnect.code;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  char service[8] = {};
  std::to_chars(service, service + sizeof service - 1, where.port);
  if (const int e = getaddrinfo(where.host.c_str(), service, &hints, &list); e != 0 || !list) {
    noteOpenFailure("the host " + where.host + " cannot be found: " +
                    win::errorText(static_cast<unsigned long>(e ? e : WSAHOST_NOT_FOUND)));
    return err::kBadAddress.code;
  }
  int rc = err::kCannotConnect.code;
  std::string why = "no address";
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    SOCKET s = WSASocketW(ai->ai_family, ai->ai_socktype, ai->ai_protocol, nullptr, 0,
                          WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) continue;
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    int r = connect(s, ai->ai_addr, static_cast<int>(ai->ai_addrlen));
    int error = r == 0 ? 0 : WSAGetLastError();
    if (r != 0 && error == WSAEWOULDBLOCK) {
      r = waitWritable(s, std::max(timeoutMs, 1)) == 1 ? 0 : -1;
      error = r == 0 ? 0 : WSAETIMEDOUT;
      int soErr = 0;
      int len = sizeof soErr;
      if (r == 0 && (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soErr), &len) ||
                     soErr != 0)) {
        r = -1;
        error = soErr ? soErr : WSAGetLastError();
      }
    }
    if (r != 0) why = win::errorText(static_cast<unsigned long>(error));
    if (r == 0) {
      out = s;
      rc = 0;
      break;
    }
    closesocket(s);
  }
  freeaddrinfo(list);
  if (rc)
    noteOpenFailure("cannot connect to " + where.host + ":" + std::to_string(where.port) + ": " +
                    why);
  return rc;
}

class TcpPort : public Port {
 public:
  TcpPort(HostPort where, SOCKET s) : where_(std::move(where)), socket_(s) {}
  ~TcpPort() override { hangUp(); }
  TcpPort(const TcpPort&) = delete;
  TcpPort& operator=(const TcpPort&) = delete;

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    if (socket_ != INVALID_SOCKET && peerHasClosed()) drop();
    // A connection lost in an earlier job is made again, so that a retried job is sent whole.
    if (socket_ == INVALID_SOCKET &&
        connectOnce(where_, std::max(timeouts.noProgressMs, 1), socket_) != 0) {
      socket_ = INVALID_SOCKET;
      return 0;
    }
    uint64_t written = send(request, timeouts, progress);
    if (written == request.count && !acknowledged(written, timeouts)) written = 0;
    if (written != request.count) {
      abortConnection(socket_);
      socket_ = INVALID_SOCKET;
    } else {
      sentTotal_ += written;
    }
    return static_cast<uint32_t>(written);
  }

 private:
  uint64_t send(const WriteRequest& request, const Timeouts& timeouts, const ProgressFn& progress) {
    const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
    const int slice = timeouts.waitSliceMs > 0 ? timeouts.waitSliceMs : 1000;
    int64_t deadline = monotonicMs() + limit;
    uint64_t written = 0;
    while (written < request.count) {
      const int want = static_cast<int>(std::min<uint64_t>(request.count - written, kChunk));
      int n = ::send(socket_, reinterpret_cast<const char*>(request.bytes + written), want, 0);
      if (n > 0) {
        written += static_cast<uint64_t>(n);
        deadline = monotonicMs() + limit;
        if (progress) progress(written, request.count);
        continue;
      }
      if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
        const int64_t left = deadline - monotonicMs();
        if (left <= 0) break;
        if (waitWritable(socket_, std::min<int64_t>(left, slice)) < 0) break;
        continue;
      }
      break;
    }
    return written;
  }

  // Waits, while the printer keeps taking bytes, until it has acknowledged everything sent on
  // this connection (earlier jobs and the `job` bytes of this one); false when it has not or the
  // connection failed. Where the system gives no connection statistics, the bytes count as
  // delivered once the system has them.
  bool acknowledged(uint64_t job, const Timeouts& timeouts) {
    const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
    int64_t deadline = monotonicMs() + limit;
    uint64_t lastLeft = UINT64_MAX;
    for (;;) {
      if (connectionFailed()) return false;
      DWORD version = 0;
      TcpInfo0 info{};
      DWORD got = 0;
      if (WSAIoctl(socket_, kTcpInfoRequest, &version, sizeof version, &info, sizeof info, &got,
                   nullptr, nullptr) != 0)
        return true;
      const uint64_t delivered =
          info.BytesOut - std::min<uint64_t>(info.BytesOut, info.BytesRetrans);
      const uint64_t total = sentTotal_ + job;
      uint64_t left = info.BytesInFlight + (total > delivered ? total - delivered : 0);
      if (info.BytesInFlight == 0 && delivered >= total) return true;
      if (left < lastLeft) deadline = monotonicMs() + limit;
      lastLeft = left;
      if (monotonicMs() >= deadline) return false;
      Sleep(2);
    }
  }

  bool connectionFailed() {
    int soErr = 0;
    int len = sizeof soErr;
    return getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soErr), &len) != 0 ||
           soErr != 0 || peerHasClosed();
  }

  // True when the printer has closed its side or reset the connection; answers it sent are
  // read and dropped.
  bool peerHasClosed() {
    char scratch[512];
    for (;;) {
      int n = recv(socket_, scratch, sizeof scratch, 0);
      if (n > 0) continue;
      if (n == 0) return true;
      return WSAGetLastError() != WSAEWOULDBLOCK;
    }
  }

  void drop() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
    sentTotal_ = 0;
  }

  // Ends the connection in order without waiting (this may run while the DLL is unloaded):
  // answers not read yet are dropped first, so that the close sends no reset; Winsock
  // delivers what is still queued.
  void hangUp() {
    if (socket_ == INVALID_SOCKET) return;
    peerHasClosed();
    shutdown(socket_, SD_SEND);
    drop();
  }

  HostPort where_;
  SOCKET socket_;
  // Bytes acknowledged on this connection by earlier jobs (the statistics count from its start).
  uint64_t sentTotal_ = 0;
};

}  // namespace

int openTcpPort(const std::string& name, int connectTimeoutMs, std::unique_ptr<Port>& port) {
  if (name.empty()) return err::kBadName.code;
  HostPort where;
  if (!parseHostPort(name, where)) return err::kBadAddress.code;
  SOCKET s = INVALID_SOCKET;
  if (int rc = connectOnce(where, connectTimeoutMs, s)) return rc;
  port = std::make_unique<TcpPort>(std::move(where), s);
  return 0;
}

}  // namespace kova::platform
