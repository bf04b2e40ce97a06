// kova serve: the virtual printer.
#include <sys/stat.h>

#include <cstdio>

#include "commands.h"
#include "options.h"
#include "platform/tcp_port.h"
#include "virtual_printer.h"

namespace kova::cli {

namespace {

const char kUsage[] =
    "usage: kova serve --out DIR [--listen 127.0.0.1:9100] [--profile FILE] [faults] [stops]\n"
    "  A virtual printer: accepts connections, each with one or more jobs, and keeps\n"
    "  DIR/job-N.kova (the bytes), DIR/job-N-label-M.png (each label, drawn when its end line\n"
    "  arrives) and DIR/jobs.jsonl (one report a job).\n"
    "  --listen HOST:PORT   where to listen (default 127.0.0.1:9100; port 0: any free port)\n"
    "  --profile FILE       printer profile\n"
    "faults, for testing hosts (each per connection):\n"
    "  --close-after BYTES  close the connection after this many bytes\n"
    "  --reset-after BYTES  reset the connection after this many bytes\n"
    "  --stall-after BYTES  stop reading the connection after this many bytes\n"
    "  --drip BYTES_PER_S   read at most this many bytes a second\n"
    "  --refuse             refuse every connection\n"
    "stops (SIGINT and SIGTERM stop it too, every received byte kept):\n"
    "  --max-jobs N         stop after N jobs\n"
    "  --idle-exit SECONDS  stop after this long without a connection or a byte\n";

}  // namespace

int serveCommand(const std::vector<std::string>& args) {
  std::string error;
  // The first list holds the options that take a value, the second those that stand alone.
  auto o = parseOptions(args,
                        {"--listen", "--out", "--profile", "--close-after", "--reset-after",
                         "--stall-after", "--drip", "--max-jobs", "--idle-exit"},
                        {"--refuse"}, &error);
  if (!o) return usageError("serve", error, kUsage);
  if (o->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!o->positional.empty())
    return usageError("serve", "unexpected argument " + o->positional[0], kUsage);
  // Options that are not given leave the defaults of ServeConfig in place, where 0 means that a
  // fault or a stop is off.
  ServeConfig c;
  if (!o->has("--out")) return usageError("serve", "--out DIR is needed", kUsage);
  c.out = o->value("--out");
  // The keyword struct is needed because stat also names the function. The folder must already
  // exist, as it is not created here; stat follows links, so a link to a folder will do.
  struct stat st {};
  if (stat(c.out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return usageError("serve", "--out " + c.out + " is not a folder", kUsage);
  if (o->has("--listen")) {
    platform::HostPort hp;
    const std::string listen = o->value("--listen");
    // Port 0 is allowed here: the system picks one.
    std::string text = listen;
    bool anyPort = false;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ":0") == 0) {
      text = text.substr(0, text.size() - 2) + ":1";
      anyPort = true;
    }
    if (!platform::parseHostPort(text, hp))
      return usageError("serve", "--listen " + listen + " is not HOST:PORT", kUsage);
    c.host = hp.host;
    c.port = anyPort ? 0 : hp.port;
  }
  if (o->has("--profile")) {
    auto p = preview::Profile::load(o->value("--profile"), &error);
    if (!p) return usageError("serve", "profile " + o->value("--profile") + ": " + error, kUsage);
    c.profile = *p;
  }
  // Each row ties an option to the field of c it fills, so the four byte counts share one check.
  struct Number {
    const char* name;
    uint64_t* to;
  } numbers[] = {{"--close-after", &c.closeAfter},
                 {"--reset-after", &c.resetAfter},
                 {"--stall-after", &c.stallAfter},
                 {"--drip", &c.drip}};
  for (const Number& n : numbers) {
    if (!o->has(n.name)) continue;
    // Zero is refused because the field would then read as "off". The upper bound of 2^50 keeps
    // the value well inside both the signed and the unsigned type.
    auto v = wholeNumber(o->value(n.name), 1, (1LL << 50));
    if (!v)
      return usageError("serve", std::string(n.name) + " needs a whole number of 1 or more",
                        kUsage);
    *n.to = static_cast<uint64_t>(*v);
  }
  // Each comparison adds 1 when its fault is on, so --close-after with --refuse gives 2 and is
  // refused. Server::read picks a single byte limit and relies on this. --drip is not counted and
  // may go with another fault.
  int faults = (c.closeAfter > 0) + (c.resetAfter > 0) + (c.stallAfter > 0) + o->has("--refuse");
  if (faults > 1)
    return usageError("serve",
                      "--close-after, --reset-after, --stall-after and --refuse exclude each other",
                      kUsage);
  c.refuse = o->has("--refuse");
  if (o->has("--max-jobs")) {
    auto v = wholeNumber(o->value("--max-jobs"), 1, 1LL << 40);
    if (!v) return usageError("serve", "--max-jobs needs a whole number of 1 or more", kUsage);
    c.maxJobs = *v;
  }
  if (o->has("--idle-exit")) {
    auto v = wholeNumber(o->value("--idle-exit"), 1, 1LL << 30);
    if (!v)
      return usageError("serve", "--idle-exit needs a whole number of seconds, 1 or more", kUsage);
    c.idleExit = *v;
  }
  // Blocks until the server stops; its result becomes the command's exit code.
  return serve(c);
}

}  // namespace kova::cli
