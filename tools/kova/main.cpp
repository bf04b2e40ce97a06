// kova: the command-line companion of the library.
//
//   kova COMMAND [ARGUMENTS]      kova --help lists the commands; kova COMMAND --help explains one
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"

namespace kova::cli {

const std::vector<Command>& commands() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Help and dispatch both read it, so a new row appears in both.
  static const std::vector<Command> table = {
      {"print", "send a job file to a printer as it is", printCommand},
      {"discover", "list the USB and network printers found, by their PORT", discoverCommand},
      {"preview", "draw the labels of a job file as PNG pictures", previewCommand},
      {"serve", "a virtual printer: receive jobs over TCP and draw their labels", serveCommand},
      {"version", "the version of the program and the library", versionCommand},
  };
  return table;
}

}  // namespace kova::cli

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when it accompanies an
// error.
void help(FILE* to) {
  std::fprintf(to, "usage: kova COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& c : kova::cli::commands()) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
  std::fprintf(to, "\n'kova COMMAND --help' explains a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    help(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--version") return kova::cli::versionCommand({});
  if (name == "--help" || name == "-h" || name == "help") {
    help(stdout);
    return 0;
  }
  // The program and command names are left out: "kova print a b" hands {"a", "b"} to the entry,
  // whose result becomes the exit code.
  for (const auto& c : kova::cli::commands())
    if (name == c.name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
  std::fprintf(stderr, "kova: unknown command \"%s\"\n", name.c_str());
  help(stderr);
  return 2;
}
