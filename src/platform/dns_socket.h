// The socket of a DNS-SD search: one UDP socket that sends the queries to the multicast group
// (or to a test's responder) and receives the answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kova::platform {

class QuerySocket {
 public:
  QuerySocket();
  ~QuerySocket();
  QuerySocket(const QuerySocket&) = delete;
  QuerySocket& operator=(const QuerySocket&) = delete;

  // Opens the socket towards the IPv4 address and port. Multicast queries leave by the
  // interface of the IPv4 address `interface` (empty: the system's choice). False when the
  // address or port is not valid or no socket could be had.
  bool open(const std::string& address, int port, const std::string& interface);
  void send(const std::string& message);
  // Waits at most waitMs for one message: its length; 0 when none came; -1 on an error.
  long receive(uint8_t* buffer, size_t size, int waitMs);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kova::platform
