// A loopback TCP sink standing in for a network printer: it accepts connections one after
// another and keeps what each one received. It can close a connection after some bytes, or
// stop reading.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kova::test {

class TcpSink {
 public:
  enum class Behaviour { Read, CloseAfter, StopReading };

  TcpSink();  // listens on 127.0.0.1, an ephemeral port
  ~TcpSink();

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // How the next connection is treated; CloseAfter reads `bytes` bytes, then resets.
  void setBehaviour(Behaviour b, size_t bytes = 0);
  // Waits until `count` connections have ended (at most timeoutMs); their bytes, in order.
  std::vector<std::string> waitConnections(size_t count, int timeoutMs = 10000);
  // Bytes received so far on all connections.
  uint64_t totalReceived() const { return total_; }

 private:
  void run();

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> total_{0};
  std::mutex mu_;
  std::condition_variable cv_;
  Behaviour behaviour_ = Behaviour::Read;
  size_t closeAfter_ = 0;
  std::vector<std::string> done_;
  std::thread thread_;
};

}  // namespace kova::test
