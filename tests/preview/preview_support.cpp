/*
 * Turns calls of the library into job bytes, draws such bytes in process, and runs the `serve`
 * program as a child for tests over a socket. labelJob wraps libraryJob, and its result can go to
 * draw or sendRaw. The child reports its port through a pipe and its jobs through a file in its
 * folder, so the constructor waits on the first and jobs() polls the second.
 */
#include "preview_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace kova::test {

std::string libraryJob(const std::function<void()>& build) {
  TempDir dir;
  const std::string path = dir.file("job.kova");
  const std::wstring wide(path.begin(), path.end());
  EXPECT_EQ(K_CreatePrn(0, wide.c_str()), 0);
  build();
  K_ClosePrn();
  // Read only after K_ClosePrn, and copied into the result before `dir` is destroyed.
  return readFile(path);
}

std::string labelJob(const std::function<void()>& add) {
  return libraryJob([&] {
    add();
    EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  });
}

preview::FeedResult draw(const std::string& bytes, const preview::Profile& profile) {
  preview::Printer printer(profile);
  preview::FeedResult r =
      printer.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  preview::FeedResult rest = printer.finish();
  // Results that only finish() yields go behind those of feed(), which keeps both lists in order.
  for (auto& l : rest.labels) r.labels.push_back(std::move(l));
  for (auto& j : rest.jobs) r.jobs.push_back(std::move(j));
  return r;
}

std::string dump(const kova::Picture& p, int x0, int y0, int w, int h) {
  std::string out;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x)
      out += (x >= 0 && y >= 0 && x < p.width && y < p.height && p.ink(x, y)) ? '#' : '.';
    out += '\n';
  }
  return out;
}

PillowBits pillowBits(const std::string& path) {
  PillowBits b;
  // Pillow gives 0 for black, so the digits are inverted to make 1 mean ink. Without dithering,
  // grey pixels are thresholded, not scattered.
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; "
      "i = Image.open(sys.argv[1]).convert('1', dither=Image.Dither.NONE); "
      "print(i.width, i.height); "
      "[print(''.join('0' if i.getpixel((x, y)) else '1' for x in range(i.width))) "
      "for y in range(i.height)]\" '" +
      path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return b;
  // The newline in the format also skips the line end, so fgets starts at the first row.
  if (std::fscanf(p, "%d %d\n", &b.width, &b.height) != 2) {
    pclose(p);
    return b;
  }
  char line[70000];
  while (std::fgets(line, sizeof line, p)) {
    std::vector<int> row;
    for (char* c = line; *c == '0' || *c == '1'; ++c) row.push_back(*c == '1');
    b.rows.push_back(row);
  }
  pclose(p);
  return b;
}

VirtualPrinter::VirtualPrinter(const std::vector<std::string>& options) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return;
  std::vector<std::string> argv = {KOVA_TOOL,     "serve", "--listen",
                                   "127.0.0.1:0", "--out", dir_.path.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeFd[1], 1);
    close(pipeFd[0]);
    close(pipeFd[1]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit keeps a failed exec from running the test process's exit handlers or flushing its
    // copied stdio buffers.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies early gives end of file, and the loop
  // below ends before its deadline.
  close(pipeFd[1]);
  out_ = pipeFd[0];
  // Its first line names the port.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    if (read(out_, &c, 1) != 1) break;
    if (c == '\n') break;
    line += c;
  }
  const size_t colon = line.rfind(':');
  if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
    port_ = std::atoi(line.c_str() + colon + 1);
}

int VirtualPrinter::stop() {
  // Makes a second stop() harmless, and keeps -1 from kill(), where it would address every process
  // the user may signal.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  // 100 tries 50 ms apart allow about five seconds before SIGKILL. A child that already exited
  // still yields its status here.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

VirtualPrinter::~VirtualPrinter() {
  stop();
  if (out_ >= 0) close(out_);
}

std::vector<std::string> VirtualPrinter::jobs(size_t count, int timeoutMs) {
  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The body runs once even with a timeout of 0. On timeout the lines found so far are returned,
  // so callers check the count.
  do {
    lines.clear();
    std::istringstream in(readFile(dir_.file("jobs.jsonl")));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (lines.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return lines;
}

bool sendRaw(int port, const std::string& bytes) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  size_t sent = 0;
  while (ok && sent < bytes.size()) {
    // send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an error instead
    // of a SIGPIPE that would end the tests.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      ok = false;
    else
      sent += static_cast<size_t>(n);
  }
  close(fd);
  return ok;
}

}  // namespace kova::test
