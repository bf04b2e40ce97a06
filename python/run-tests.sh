#!/usr/bin/env bash
# Tests of the Python package: builds the library and the C sample program (a release build,
# without the C++ tests) and runs the package's tests with Debian's interpreter and pytest.
#   bash python/run-tests.sh [pytest arguments]
# KOVA_BUILD chooses the build folder (default build/release).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KOVA_BUILD:-$root/build/release}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target winkova kova_sample

export WINKOVA_LIBRARY="$build/libwinkova.so.4"
export KOVA_SAMPLE="$build/tools/kova_sample"
cd "$here"
status=0
/usr/bin/python3 -m pytest -q -p no:cacheprovider tests "$@" || status=$?
if [ "$status" -eq 5 ]; then
  echo "run-tests.sh: pytest collected no tests" >&2
  exit 1
fi
exit "$status"
