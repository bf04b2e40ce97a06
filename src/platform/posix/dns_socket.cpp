/*
 * Sends datagrams to one IPv4 address over UDP and waits a limited time for replies. A successful
 * open has to come first, as it sets both the socket and the target that send uses.
 */
#include "platform/dns_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kova::platform {

struct QuerySocket::State {
  int fd = -1;
  sockaddr_in to{};
  ~State() {
    if (fd >= 0) close(fd);
  }
};

QuerySocket::QuerySocket() : state_(std::make_unique<State>()) {}

QuerySocket::~QuerySocket() = default;

bool QuerySocket::open(const std::string& address, int port, const std::string& interface) {
  sockaddr_in& to = state_->to;
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  // Only a numeric address is taken, not a host name. The range test matters because the 16-bit
  // cast above would turn 65536 into 0.
  if (port < 1 || port > 65535 || inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
    return false;
  state_->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (state_->fd < 0) return false;
  if (!interface.empty()) {
    in_addr itf{};
    if (inet_pton(AF_INET, interface.c_str(), &itf) == 1)
      setsockopt(state_->fd, IPPROTO_IP, IP_MULTICAST_IF, &itf, sizeof itf);
  }
  // Multicast datagrams otherwise leave with a TTL of 1.
  unsigned char ttl = 255;
  setsockopt(state_->fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  return true;
}

void QuerySocket::send(const std::string& message) {
  // The result is not looked at: a failed send shows up only as a missing reply.
  sendto(state_->fd, message.data(), message.size(), MSG_NOSIGNAL,
         reinterpret_cast<const sockaddr*>(&state_->to), sizeof state_->to);
}

// Returns the datagram's length, 0 for nothing received, or -1 when poll itself fails. An
// interrupted wait also gives 0, so 0 does not prove that waitMs has passed. A datagram longer
// than size is cut.
long QuerySocket::receive(uint8_t* buffer, size_t size, int waitMs) {
  pollfd p{state_->fd, POLLIN, 0};
  int r = poll(&p, 1, waitMs);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  ssize_t got = recv(state_->fd, buffer, size, MSG_DONTWAIT);
  return got > 0 ? static_cast<long>(got) : 0;
}

}  // namespace kova::platform
