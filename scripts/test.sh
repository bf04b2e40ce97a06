#!/usr/bin/env bash
# Builds everything and runs every test: the unit and integration tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the export check, the formatting check,
# the Python package's tests, the Windows DLLs under Wine, and the fuzz targets for a bounded
# time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== formatting"
files=$(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null || find src include tests tools bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror $files

echo "== tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVA_SANITIZE=ON -DKOVA_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== threaded tests (ThreadSanitizer)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_TSAN=ON -DKOVA_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target test_printers test_graphics test_core
TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/test_printers
# Libraries loaded at first use from several threads at once.
TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/test_core --gtest_filter='LibraryLoader.*'
# Pictures decoded and converted on threads beside the caller's.
TSAN_OPTIONS=halt_on_error=1 KOVA_TEST_DATA="$PWD/tests/data" \
  ./build/tsan/tests/test_graphics --gtest_filter='*OnThreads:MonoRows.*:PictureJobs.*'

echo "== release build with clang (benchmarks built, not run)"
CXX=clang++ CC=clang cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_BENCH=ON >/dev/null
cmake --build build/clang -j "$jobs"
(cd build/clang && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== Python package (release build, pytest)"
bash python/run-tests.sh

echo "== Windows: WINKOVA.dll for x64 and x86 under Wine"
# The drop-in test compares with the Linux library of the release build above.
KOVA_LINUX_BUILD=build/clang bash scripts/windows/test.sh

if [ -f scripts/fuzz.sh ]; then
  echo "== fuzz targets"
  bash scripts/fuzz.sh
fi
