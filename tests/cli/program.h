// The programs under test (kova and kova_sample) run to their end, their output kept.
#pragma once

#include <string>
#include <vector>

namespace kova::test {

struct Ran {
  int status = -1;  // the exit status; -1 when the program could not be started or was killed
  std::string out, err;
};

// Runs the program without a shell, standard input read from `input`.
Ran run(const std::vector<std::string>& argv, const std::string& input = "");

// kova and kova_sample of this build.
Ran kova(const std::vector<std::string>& args, const std::string& input = "");
Ran sample(const std::vector<std::string>& args);

}  // namespace kova::test
