#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for its time (fuzz/NAME.seconds, default 60),
# starting from its seed corpus fuzz/corpus/NAME when there is one. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi
CXX=clang++ CC=clang cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOVA_FUZZ=ON -DKOVA_SANITIZE=ON -DKOVA_TESTS=OFF >/dev/null
# Only the fuzz targets: the shared library does not link with clang's static sanitizer runtime.
names=()
for src in "${targets[@]}"; do names+=("$(basename "$src" .cpp)"); done
cmake --build build/fuzz -j "$(nproc)" --target "${names[@]}"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
pids=()
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  seconds=60
  [ -f "fuzz/$name.seconds" ] && seconds=$(cat "fuzz/$name.seconds")
  work="build/fuzz/corpus-$name"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  # An input that runs 10 s, or asks for 1 GiB in one block, is a finding like a crash.
  (cd build/fuzz && "./fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 \
      -timeout=10 -malloc_limit_mb=1024 \
      "../../$work" "${seeds[@]/#/../../}" >"../../$work.log" 2>&1 \
      || { echo "fuzz: $name found a fault"; tail -n 40 "../../$work.log"; exit 1; }) &
  pids+=($!)
done
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
[ $rc -eq 0 ] && echo "fuzz: no findings"
exit $rc
