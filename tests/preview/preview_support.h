// What the preview tests share: jobs made by the library's own K_ functions (through the file
// port), the preview of job bytes, pictures written for the independent judges, and the
// virtual printer run as a program beside the test.
#pragma once

#include <gtest/gtest.h>
#include <kova/kova.h>

#include <functional>
#include <string>
#include <vector>

#include "preview/preview.h"
#include "support/files.h"

namespace kova::test {

// The bytes of the job(s) that `build` queues and prints on the file port (the build function
// makes its own print calls); the connection is closed afterwards.
std::string libraryJob(const std::function<void()>& build);
// One label: `add` queues its elements, then K_Print_Out(0, 1, 1, 1, 1).
std::string labelJob(const std::function<void()>& add);

// The labels and job reports of job bytes, drawn on a fresh printer.
preview::FeedResult draw(const std::string& bytes, const preview::Profile& profile = {});

// The picture of one ink bit per character, "#" ink and "." white, for messages.
std::string dump(const kova::Picture& p, int x0, int y0, int w, int h);

// Pillow's 1-bit reading of a picture file: its width, height and rows of 0/1 (1 = black).
struct PillowBits {
  int width = 0, height = 0;
  std::vector<std::vector<int>> rows;
};
PillowBits pillowBits(const std::string& path);

// `kova serve` as a program beside the test, on a free loopback port, keeping its files in a
// folder of its own. The destructor stops it with SIGTERM and waits.
class VirtualPrinter {
 public:
  explicit VirtualPrinter(const std::vector<std::string>& options);
  ~VirtualPrinter();
  bool started() const { return port_ > 0; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  std::string folder() const { return dir_.path.string(); }
  // Stops it (SIGTERM) and returns its exit status.
  int stop();
  // The lines of jobs.jsonl, waiting until there are at least `count` (at most timeoutMs).
  std::vector<std::string> jobs(size_t count, int timeoutMs = 10000);

 private:
  TempDir dir_;
  int pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

// Sends bytes on a new loopback connection and closes it.
bool sendRaw(int port, const std::string& bytes);

}  // namespace kova::test
