// kova print: sends a job file to a printer as it is, in one write, so that a spooler gets one
// job and a network printer one connection.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "codes/codes.h"
#include "commands.h"
#include "core/connection.h"
#include "core/driver.h"
#include "core/last_error.h"
#include "options.h"
#include "platform/open_failure.h"
#include "platform/progress_bar.h"
#include "platform/unicode.h"
#include "port_text.h"
#include "preview/host.h"

namespace kova::cli {

namespace {

// The lines of --help, before those of PORT.
const char kUsage[] =
    "usage: kova print FILE --to PORT [--timeout MS]\n"
    "  Sends the job bytes of FILE ('-': standard input) to a printer as they are, in one job.\n"
    "  A progress bar is drawn on standard error (when it is a terminal) for jobs above 64 KiB.\n"
    "  --to PORT     where the job goes\n"
    "  --timeout MS  how long connecting, and a write that makes no progress, may take\n"
    "                (1 to 600000 milliseconds, default 5000)\n";

// What a wrong argument is answered with.
const char kShortUsage[] =
    "usage: kova print FILE --to PORT [--timeout MS]\n"
    "  'kova print --help' lists the kinds of PORT\n";

// The largest job one write takes.
constexpr uint64_t kMaxJob = UINT32_MAX;

std::string utf8(const std::wstring& text) {
  return platform::utf16ToUtf8(platform::wideToUtf16(text));
}

// The job's bytes, or nothing with the reason in *why.
std::optional<std::vector<uint8_t>> readJob(const std::string& path, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path != "-") {
    const fs::file_status st = fs::status(path, ec);
    if (ec) {
      *why = "cannot read " + path + ": " + ec.message();
      return std::nullopt;
    }
    if (fs::is_directory(st)) {
      *why = path + " is a folder, not a job file";
      return std::nullopt;
    }
    if (fs::is_regular_file(st) && fs::file_size(path, ec) > kMaxJob) {
      *why = path + " is larger than one job may be (" + std::to_string(kMaxJob) + " bytes)";
      return std::nullopt;
    }
  }
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) {
      *why = "cannot read " + path;
      return std::nullopt;
    }
  }
  std::istream& in = path == "-" ? std::cin : file;
  std::vector<uint8_t> bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > kMaxJob) {
      *why = (path == "-" ? std::string("standard input") : path) +
             " holds more than one job may be (" + std::to_string(kMaxJob) + " bytes)";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    *why = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

// The code's text, with the system's reason before it where there is one.
std::string inWords(int code, const std::string& reason) {
  const std::string text = utf8(core::errorText(code));
  return reason.empty() ? text : reason + " (" + text + ")";
}

}  // namespace

int printCommand(const std::vector<std::string>& args) {
  std::string error;
  auto o = parseOptions(args, {"--to", "--timeout"}, {}, &error);
  if (!o) return usageError("print", error, kShortUsage);
  if (o->help) {
    std::fputs(kUsage, stdout);
    std::fputs(tools::kPortHelp, stdout);
    return 0;
  }
  if (o->positional.size() != 1)
    return usageError("print",
                      o->positional.empty() ? "no job file given" : "more than one job file given",
                      kShortUsage);
  if (!o->has("--to")) return usageError("print", "--to PORT is needed", kShortUsage);
  const std::optional<tools::PortAddress> port = tools::parsePort(o->value("--to"), &error);
  if (!port) return usageError("print", "--to " + error, kShortUsage);
  int timeoutMs = 5000;
  if (o->has("--timeout")) {
    const auto ms = wholeNumber(o->value("--timeout"), 1, core::kMaxTimeoutMs);
    if (!ms)
      return usageError("print",
                        "--timeout must be 1 to " + std::to_string(core::kMaxTimeoutMs) +
                            " milliseconds, not \"" + o->value("--timeout") + "\"",
                        kShortUsage);
    timeoutMs = static_cast<int>(*ms);
  }

  const std::string& path = o->positional[0];
  const std::optional<std::vector<uint8_t>> job = readJob(path, &error);
  if (!job) {
    std::fprintf(stderr, "kova print: %s\n", error.c_str());
    return 1;
  }
  // Opening would empty a file port already: an empty job is refused before.
  if (job->empty()) {
    std::fprintf(stderr, "kova print: %s is empty: nothing sent\n", path.c_str());
    return 1;
  }

  const std::string where = tools::portText(*port);
  Driver d;
  preview::addPreviewPort(d);
  core::setTimeoutLimits(d, timeoutMs, timeoutMs);
  // A serial line opens with its speed.
  if (port->baudIndex >= 0) d.ports.ChanSetComPort(port->baudIndex, 8, 0, 0, 0, 0, 0);
  if (core::createPrn(d, port->kind, platform::utf8ToUtf16(port->name).c_str()) != 0) {
    std::fprintf(stderr, "kova print: cannot open %s: %s\n", where.c_str(),
                 inWords(d.lastError().code, d.lastError().detail).c_str());
    return 1;
  }

  bool barOpen = false;
  if (job->size() > platform::kProgressBarMinJob && platform::stderrIsTerminal())
    d.ports.setProgress([&barOpen](uint64_t written, uint64_t total) {
      platform::drawProgressBar(written, total);
      barOpen = written < total;
    });
  // A serial line's write returns once the bytes have left the host, as for a label job.
  const int mode = port->kind >= 1 && port->kind <= 3 ? 1 : 0;
  const uint32_t count = static_cast<uint32_t>(job->size());
  const uint32_t written = d.ports.ChanWrite(0, 1, count, job->data(), mode);
  const std::string reason = platform::takeOpenFailure();
  core::closePrn(d);
  if (barOpen) std::fputc('\n', stderr);
  // The count is what the port confirmed (for TCP: what the printer acknowledged), which the
  // printer may have exceeded.
  if (written != count) {
    std::fprintf(
        stderr, "kova print: %s stopped after confirming %u of %u bytes of %s: %s\n", where.c_str(),
        written, count, path.c_str(),
        inWords(err::kShortWrite.code, reason.empty() ? "the port failed, or took nothing for " +
                                                            std::to_string(timeoutMs) + " ms"
                                                      : reason)
            .c_str());
    return 1;
  }
  std::printf("sent %u bytes of %s to %s\n", count, path.c_str(), where.c_str());
  return 0;
}

}  // namespace kova::cli
