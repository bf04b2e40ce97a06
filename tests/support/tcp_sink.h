// A loopback TCP sink standing in for a network printer: it accepts connections one after
// another and keeps what each one received. It can reset or close a connection after some
// bytes, pause, or stop reading.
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
  enum class Behaviour {
    Read,
    CloseAfter,   // reads `bytes` bytes, then resets the connection
    HangUpAfter,  // reads `bytes` bytes, then closes its side and reads no more
    PauseAfter,   // reads `bytes` bytes, stops reading for `pauseMs`, then reads on
    StopReading,
  };

  // Listens on 127.0.0.1, an ephemeral port. A receive buffer size other than 0 is set on
  // every connection from its start, so that the sink acknowledges little more than it read.
  explicit TcpSink(int receiveBuffer = 0);
  ~TcpSink();

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // How the next connection is treated.
  void setBehaviour(Behaviour b, size_t bytes = 0, int pauseMs = 0);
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
  int pauseMs_ = 0;
  std::vector<std::string> done_;
  std::thread thread_;
};

}  // namespace kova::test
