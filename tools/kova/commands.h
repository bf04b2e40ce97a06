// The subcommands of the kova program, one table: each has a name, a line of help and its
// entry. An entry returns the exit code: 0 done, 1 failed, 2 a wrong argument.
#pragma once

#include <string>
#include <vector>

namespace kova::cli {

struct Command {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
};

int discoverCommand(const std::vector<std::string>& args);
int previewCommand(const std::vector<std::string>& args);
int printCommand(const std::vector<std::string>& args);
int serveCommand(const std::vector<std::string>& args);
int versionCommand(const std::vector<std::string>& args);

// The table, in the order `kova --help` lists it.
const std::vector<Command>& commands();

}  // namespace kova::cli
