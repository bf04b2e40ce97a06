#!/usr/bin/env bash
# Times whole processes, each beside its peer in the same run: a host program that loads
# libwinkova.so, opens the file port, prints one label and exits, against a C program that
# opens the same file and writes the same bytes. Both are started many times, in turns; the
# medians and their ratio are printed (need at most 2).
#   bench/load_time.sh BUILD_DIR [RUNS]    (BUILD_DIR holds libwinkova.so; RUNS default 400)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-400}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/kova-load-XXXXXX)
trap 'rm -rf "$work"' EXIT

cat >"$work/host.c" <<'C'
#include <kova/kova.h>
#include <wchar.h>
int main(int argc, char** argv) {
  wchar_t path[512];
  swprintf(path, 512, L"%s", argv[1]);
  if (K_CreatePrn(0, path) != 0) return 1;
  if (K_Prn_Text(20, 30, 1, 2, 1, 1, 1, 'N', 0, L"Label 0001") != 0) return 1;
  if (K_Print_Out(1, 1, 1, 1, 1) != 0) return 1;
  K_ClosePrn();
  return 0;
}
C
cat >"$work/timer.c" <<'C'
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
extern char** environ;
static double run(char** argv) {
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], NULL, NULL, argv, environ) != 0) exit(1);
  int status;
  waitpid(pid, &status, 0);
  clock_gettime(CLOCK_MONOTONIC, &b);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) exit(2);
  return (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
}
static int cmp(const void* x, const void* y) {
  double d = *(const double*)x - *(const double*)y;
  return d < 0 ? -1 : d > 0;
}
/* timer RUNS -- host args -- plain args */
int main(int argc, char** argv) {
  int runs = atoi(argv[1]);
  char** host = argv + 3;
  int i = 3;
  while (argv[i] && argv[i][0] != '-') ++i;
  argv[i] = NULL;
  char** plain = argv + i + 1;
  double* h = malloc(sizeof(double) * runs);
  double* p = malloc(sizeof(double) * runs);
  for (int k = 0; k < runs; ++k) {
    h[k] = run(host);
    p[k] = run(plain);
  }
  qsort(h, runs, sizeof(double), cmp);
  qsort(p, runs, sizeof(double), cmp);
  printf("host loading libwinkova.so, one label to the file port: median %.0f us\n", h[runs / 2]);
  printf("C program writing the same bytes:                       median %.0f us\n", p[runs / 2]);
  printf("ratio %.2f (need at most 2), %d runs each\n", h[runs / 2] / p[runs / 2], runs);
  return 0;
}
C
cc -O2 -o "$work/host" "$work/host.c" -I"$root/include" -L"$build" -lwinkova -Wl,-rpath,"$build"
cc -O2 -o "$work/timer" "$work/timer.c"
"$work/host" "$work/job.kova"
# The peer holds the host's job in its program and writes it to the same file.
{
  echo '#include <fcntl.h>'
  echo '#include <unistd.h>'
  echo 'static const unsigned char job[] = {'
  od -An -v -tu1 "$work/job.kova" | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
  echo '};'
  echo 'int main(int argc, char** argv) {'
  echo '  int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);'
  echo '  if (fd < 0 || write(fd, job, sizeof job) != (ssize_t)sizeof job) return 1;'
  echo '  return close(fd);'
  echo '}'
} >"$work/plain.c"
cc -O2 -o "$work/plain" "$work/plain.c"
"$work/plain" "$work/plain.kova"
cmp -s "$work/job.kova" "$work/plain.kova" || { echo "load_time: the jobs differ" >&2; exit 1; }
echo "shared libraries of the host: $(LD_TRACE_LOADED_OBJECTS=1 "$work/host" | wc -l)"
"$work/timer" "$runs" -- "$work/host" "$work/job.kova" - "$work/plain" "$work/plain.kova"
