// Programs the discovery tests run: started without a shell, from an argument list.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kova::test {

// Runs a program to its end and returns its exit status (-1 when it could not be started or
// was killed). extraEnv entries ("NAME=value") are added to the environment.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

// A program that runs beside the test: its standard input and output are pipes. Closing its
// input asks it to end; the destructor does that and then waits (killing it after a while).
class Companion {
 public:
  explicit Companion(const std::vector<std::string>& argv);
  ~Companion();
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;
  bool started() const { return pid_ > 0; }
  // Reads its output until a line equal to `line` (true) or end of output or timeout (false).
  bool waitForLine(const std::string& line, int timeoutMs);

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

// True when the CI environment variable is "true": tests that cannot run must fail there.
bool inCi();

}  // namespace kova::test
