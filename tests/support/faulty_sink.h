// A loopback printer for long runs of jobs that fails on a schedule. Every connection is read
// by a thread of its own; jobs are counted as they arrive whole, by the job number in their
// first line and their end line.
//
// A job, as the host sends it, is a first line STX "n", five digits of job number, seven digits
// of job length (counted from that STX to the end line), CR LF; then the rest of the job up to
// and including its end line "E" CR LF. Bytes before the first job of a connection may be an
// STX "Q" CR LF line.
//
// A printer's stack acknowledges what it has buffered, before the printer reads it. The sink
// keeps its buffers small and fails only at a point where more of the job is still to come than
// it can have buffered, so that every failure falls on bytes it has not acknowledged.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kova::test {

class FaultySink {
 public:
  enum class Fault {
    Reset,           // the connection is reset
    Close,           // the printer closes its side and reads no more
    PauseThenRead,   // the printer stops reading for pauseMs, then reads on
    PauseThenReset,  // the printer stops reading for a third of pauseMs, then resets
    Refuse,          // the port is closed, the connection reset; afterJob opens the port again
  };
  static constexpr int kFaults = 5;

  struct Settings {
    int receiveBuffer = 16384;
    int everyJobs = 25;  // one fault in about this many jobs
    int pauseMs = 800;
    size_t margin = 64 << 10;  // at least this much of the job is still to come at a fault
    unsigned seed = 1;
  };

  // `expected` gives the bytes of job number n as the host sends them.
  FaultySink(const Settings& settings, std::function<std::string(int)> expected);
  ~FaultySink();
  FaultySink(const FaultySink&) = delete;
  FaultySink& operator=(const FaultySink&) = delete;

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The host calls this once it is done with a job (printed or given up): a port closed by a
  // refusal listens again before it returns.
  void afterJob();
  // Waits until every connection has ended (at most timeoutMs); false when some have not.
  bool waitIdle(int timeoutMs);

  // How often each job number arrived whole and equal to its expected bytes.
  std::map<int, int> arrived() const;
  // Jobs whose bytes differed from the expected ones, and bytes found outside any job.
  int corrupt() const;
  uint64_t stray() const;
  // Faults injected, by kind.
  std::vector<int> injected() const;

 private:
  struct Plan {
    bool fault = false;
    Fault kind = Fault::Reset;
    size_t at = 0;  // offset in the job at which it happens
  };
  void acceptLoop();
  void serve(int fd);
  Plan planFor(size_t jobLength);
  bool listen();
  // Closes the port from the accept thread and waits until it is closed.
  void refuse();

  Settings settings_;
  std::function<std::string(int)> expected_;
  int port_ = 0;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  int listenFd_ = -1;
  bool closeRequested_ = false;
  bool reopenRequested_ = false;
  bool stop_ = false;
  int open_ = 0;  // connections being served
  int jobsStarted_ = 0;
  int nextFault_ = 0;
  int faultCount_ = 0;
  std::mt19937 random_;
  std::map<int, int> arrived_;
  int corrupt_ = 0;
  uint64_t stray_ = 0;
  std::vector<int> injected_ = std::vector<int>(kFaults, 0);
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

}  // namespace kova::test
