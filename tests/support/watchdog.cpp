/*
 * Forks a child to make the call and carries its int result back through a pipe, on which the
 * parent waits with a time limit. Whatever else the call changes in memory stays in the child.
 */
#include "support/watchdog.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#if defined(__SANITIZE_ADDRESS__)
#define KOVA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVA_ADDRESS_SANITIZER 1
#endif
#endif

namespace kova::test {

std::optional<int> resultWithin(int timeoutMs, const std::function<int()>& call) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
#ifndef KOVA_ADDRESS_SANITIZER
    const rlimit data{1ull << 30, 1ull << 30};
    setrlimit(RLIMIT_DATA, &data);
#endif
    const int result = call();
    const ssize_t n = write(fds[1], &result, sizeof result);
    // Leaves without running exit handlers or flushing stdio buffers copied from the parent, which
    // would otherwise act twice.
    _exit(n == sizeof result ? 0 : 1);
  }
  // With the parent's write end closed, a dying child closes the last one: poll wakes at once,
  // read gets 0 bytes and the result stays empty.
  close(fds[1]);
  std::optional<int> result;
  pollfd p{fds[0], POLLIN, 0};
  int r;
  while ((r = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  int value = 0;
  if (r > 0 && read(fds[0], &value, sizeof value) == sizeof value) result = value;
  close(fds[0]);
  // A child that has already exited keeps its pid until waitpid reaps it, so the signal cannot
  // reach another process.
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace kova::test
