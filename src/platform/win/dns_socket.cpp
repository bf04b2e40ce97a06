// The DNS-SD query socket on Winsock.
#include "platform/dns_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/win/wide_path.h"

namespace kova::platform {

// Owns the socket, so destroying the QuerySocket closes it; INVALID_SOCKET marks that there is
// nothing to close.
struct QuerySocket::State {
  SOCKET socket = INVALID_SOCKET;
  sockaddr_in to{};
  ~State() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
};

QuerySocket::QuerySocket() : state_(std::make_unique<State>()) {}

QuerySocket::~QuerySocket() = default;

bool QuerySocket::open(const std::string& address, int port, const std::string& interface) {
  sockaddr_in& to = state_->to;
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(port));
  // The range test rejects a port that the cast above would have cut to 16 bits. Winsock has to be
  // started before inet_pton and the socket calls, so the order of these conditions matters.
  if (port < 1 || port > 65535 || !win::startWinsock() ||
      inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
    return false;
  state_->socket = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0,
                              WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (state_->socket == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  // select can report a datagram that is gone by the time it is read; a blocking recv would then
  // wait past the caller's limit.
  ioctlsocket(state_->socket, FIONBIO, &nonBlocking);
  if (!interface.empty()) {
    in_addr itf{};
    // An interface that is not a numeric IPv4 address is passed over, leaving the system's choice
    // of multicast interface.
    if (inet_pton(AF_INET, interface.c_str(), &itf) == 1)
      setsockopt(state_->socket, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&itf),
                 sizeof itf);
  }
  // 255 is the TTL customary for multicast DNS.
  DWORD ttl = 255;
  setsockopt(state_->socket, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl),
             sizeof ttl);
  return true;
}

void QuerySocket::send(const std::string& message) {
  sendto(state_->socket, message.data(), static_cast<int>(message.size()), 0,
         reinterpret_cast<const sockaddr*>(&state_->to), sizeof state_->to);
}

// Waits up to waitMs for one datagram and returns its length. 0 means that nothing usable came, -1
// that select itself failed.
long QuerySocket::receive(uint8_t* buffer, size_t size, int waitMs) {
  fd_set read;
  FD_ZERO(&read);
  FD_SET(state_->socket, &read);
  // The wait is split into seconds and microseconds: 1500 ms becomes 1 and 500000.
  timeval tv{waitMs / 1000, (waitMs % 1000) * 1000};
  // Winsock ignores the first argument, so 0 will do.
  int r = select(0, &read, nullptr, nullptr, &tv);
  if (r == SOCKET_ERROR) return -1;
  if (r == 0) return 0;
  int got = recv(state_->socket, reinterpret_cast<char*>(buffer), static_cast<int>(size), 0);
  // A message larger than the buffer, or an ICMP answer of an earlier send: nothing to read.
  return got > 0 ? got : 0;
}

}  // namespace kova::platform
