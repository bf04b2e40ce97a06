// The virtual printer of `kova serve`: a TCP listener whose connections carry jobs; every job
// is kept as received, its labels drawn as their end lines arrive, one JSON line a job. It can
// misbehave on request, for testing hosts.
#pragma once

#include <cstdint>
#include <string>

#include "preview/preview.h"

namespace kova::cli {

struct ServeConfig {
  std::string host = "127.0.0.1";
  int port = 9100;
  std::string out;  // folder of job-N.kova, job-N-label-M.png, jobs.jsonl
  preview::Profile profile;
  // Faults, per connection: after this many bytes close it, reset it, or stop reading it
  // (0: never); read at most `drip` bytes a second (0: as fast as they come); refuse
  // connections altogether.
  uint64_t closeAfter = 0, resetAfter = 0, stallAfter = 0, drip = 0;
  bool refuse = false;
  long long maxJobs = 0;   // stop after this many jobs (0: never)
  long long idleExit = 0;  // stop after this many seconds without a connection or a byte
};

// Runs until a signal (SIGINT, SIGTERM), the job count or the idle time stops it. Prints
// "listening on HOST:PORT" first (the port the system chose for port 0). Returns the exit code.
int serve(const ServeConfig& config);

}  // namespace kova::cli
