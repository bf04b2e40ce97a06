// kova version: the library's version and the program's.
#include <cstdio>

#include "commands.h"
#include "core/version.h"
#include "options.h"

namespace kova::cli {

int versionCommand(const std::vector<std::string>& args) {
  std::string error;
  auto o = parseOptions(args, {}, {}, &error);
  if (!o) return usageError("version", error, "usage: kova version\n");
  // Help and a stray argument print the same text, but help goes to stdout with code 0 and the
  // argument to stderr with code 2.
  if (o->help || !o->positional.empty()) {
    std::fprintf(o->help ? stdout : stderr,
                 "usage: kova version\n  prints the library's version\n");
    return o->help ? 0 : 2;
  }
  // The number holds major * 100 + minor: 205 would print as 2.05.
  std::printf("kova %s (winkova %d.%02d)\n", KOVA_VERSION, core::kVersionNumber / 100,
              core::kVersionNumber % 100);
  return 0;
}

}  // namespace kova::cli
