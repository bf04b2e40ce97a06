/*
 * Runs helper programs for the tests, either to completion for their exit code or as a companion
 * that lives as long as its object. Both ways start through one spawn helper, which searches PATH
 * and passes on this process's environment. A companion is held by two pipes: its output is read
 * line by line while a test waits, and closing its input asks it to end.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kova::test {

namespace {

// The pointers refer into texts, which must outlive the result and stay unmodified.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (auto& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions) {
  // Inherited entries follow the extra ones, so a lookup that takes the first match finds the
  // extra value.
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> args = pointers(argv), envp = pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  pid_t pid = spawn(argv, extraEnv, nullptr);
  return pid < 0 ? -1 : exitStatus(pid);
}

Companion::Companion(const std::vector<std::string>& argv) {
  int inPipe[2], outPipe[2];
  // Close-on-exec keeps the child from inheriting the write end of its own input, which would hide
  // the end of file; the dup2 copies stay open.
  if (pipe2(inPipe, O_CLOEXEC) != 0) return;
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  pid_ = spawn(argv, {}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
}

Companion::~Companion() {
  if (in_ >= 0) close(in_);
  if (pid_ > 0) {
    int status = 0;
    // Up to 100 waits of 50 ms, about 5 s, before the kill. Once reaped, the next waitpid gives
    // -1, not 0, so no kill follows.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (out_ >= 0) close(out_);
}

bool Companion::waitForLine(const std::string& line, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t eol;
    // Earlier lines are dropped; text after the match stays for the next call.
    while ((eol = pending_.find('\n')) != std::string::npos) {
      std::string got = pending_.substr(0, eol);
      pending_.erase(0, eol + 1);
      if (got == line) return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (out_ < 0 || left <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[256];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<size_t>(n));
  }
}

bool inCi() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace kova::test
