/*
 * Starts a program as a child process, with standard input, output and error tied to files in a
 * temporary folder, and returns its exit status and both outputs. The kova and sample helpers put
 * the built tool's path before the arguments and hand over to the shared runner. Since the streams
 * are files and not pipes, a child with much output cannot block while the parent waits for it.
 */
#include "program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "support/files.h"

extern char** environ;

namespace kova::test {

Ran run(const std::vector<std::string>& argv, const std::string& input) {
  TempDir dir;
  const std::string in = dir.file("in"), out = dir.file("out"), err = dir.file("err");
  writeFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> texts = argv;
  std::vector<char*> args;
  // The pointers lead into texts, so texts must not change or go away before the spawn.
  for (auto& t : texts) args.push_back(t.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  Ran r;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    pid_t done = -1;
    do {
      done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // A child ended by a signal keeps the -1 set by Ran.
    if (done == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

Ran kova(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv = {KOVA_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, input);
}

Ran sample(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KOVA_SAMPLE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv);
}

}  // namespace kova::test
