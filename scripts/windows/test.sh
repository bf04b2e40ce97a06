#!/usr/bin/env bash
# The Windows part of the test suite, under Wine with a private prefix in build/windows/prefix
# and without a display:
#   - WINKOVA.dll built for x64 and x86 (Release, as shipped);
#   - the cross-built component and Windows platform tests of both, run by ctest through Wine;
#   - the drop-in test: the host program tests/windows/dropin_host.c, built for x64, x86 and
#     Linux, looks up every published export, then prints the sample label to a file, to a
#     loopback TCP sink, through the spooler into a raw CUPS queue and over a serial line (a
#     pseudo-terminal, COM5 under Wine), text in code pages 932, 936, 65001 and 1252 and PNG and
#     JPEG pictures to files. Everything each Windows build sent must equal, byte for byte,
#     what the Linux build sent.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${KOVA_JOBS:-$(nproc)}
start=$(date +%s)

bash scripts/windows/setup.sh deps

echo "== Windows builds (MinGW-w64, x64 and x86)"
for arch in x86_64 i686; do
  cmake -S . -B build/windows/$arch -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-$arch.cmake -DKOVA_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
done
for arch in x86_64 i686; do
  cmake --build build/windows/$arch -j "$jobs"
done

# The Linux library and the same host program built for Linux.
# KOVA_LINUX_BUILD names a build folder whose libwinkova.so is up to date (the suite passes its
# release build), so that the library is not built once more here.
linux=build/windows/linux
mkdir -p $linux
if [ -n "${KOVA_LINUX_BUILD:-}" ]; then
  cmake --build "$KOVA_LINUX_BUILD" -j "$jobs" --target winkova
  linux_library=$root/$KOVA_LINUX_BUILD/libwinkova.so
else
  cmake -S . -B $linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_TESTS=OFF >/dev/null
  cmake --build $linux -j "$jobs" --target winkova
  linux_library=$root/$linux/libwinkova.so
fi
cc -std=c11 -Wall -Wextra -Werror -Iinclude tests/windows/dropin_host.c -ldl -o $linux/dropin_host

export WINEPREFIX=$root/build/windows/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d "$root/build/windows/run.XXXXXX")
pids=()
queue=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$queue" ]; then lpadmin -x "$queue" 2>/dev/null || true; fi
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Wine prefix"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
fi
# One program alone first: the first processes of a new Wine server start its services, and
# several starting at once can leave one of them hanging at exit.
wine build/windows/x86_64/tests/windows/win_platform.exe --gtest_list_tests >/dev/null 2>&1

# Starts a sink of sinks.py; its ready text (port or terminal) is put in the named variable.
start_sink() {
  local kind=$1 name=$2 target=$3 var=$4
  rm -f "$work/$name.ready"
  /usr/bin/python3 tests/windows/sinks.py "$kind" "$work/$name.ready" "$target" &
  pids+=($!)
  for _ in $(seq 1 100); do
    [ -f "$work/$name.ready" ] && break
    sleep 0.05
  done
  printf -v "$var" '%s' "$(cat "$work/$name.ready")"
}

# Waits for a file of at least `size` bytes (the spooler delivers in its own time).
wait_file() {
  local file=$1 size=$2
  for _ in $(seq 1 600); do
    if [ -f "$file" ] && [ "$(stat -c %s "$file")" -ge "$size" ]; then return 0; fi
    sleep 0.1
  done
  echo "windows test: $file did not arrive" >&2
  return 1
}

same() {
  local expected=$1 got=$2 what=$3
  if ! cmp -s "$expected" "$got"; then
    echo "windows test: $what differs from the Linux build's bytes" >&2
    cmp "$expected" "$got" >&2 || true
    exit 1
  fi
  echo "  $what: $(stat -c %s "$got") bytes, as on Linux"
}

for arch in x86_64 i686; do
  echo "== cross-built tests under Wine ($arch)"
  (cd build/windows/$arch && ctest --output-on-failure -j "$jobs" --timeout 300)
done

echo "== drop-in test"
bash scripts/start-cups.sh
start_sink tcp direct "$work/direct" tcp_port
start_sink tcp spooled "$work/spooled" spool_port
queue=winkova_wine_$$
lpadmin -p "$queue" -E -v "socket://127.0.0.1:$spool_port"
logo=tools/logo.bmp
# Pictures for the PNG and JPEG readers: a gradient with a transparent corner, and a photo-like
# JPEG with chroma subsampling.
/usr/bin/python3 - "$work/picture.png" "$work/picture.jpg" <<'PY'
import sys
from PIL import Image
png = Image.new("RGBA", (120, 80))
png.putdata([(x * 2, y * 3, (x * y) % 256, 0 if x < 20 and y < 20 else 255)
             for y in range(80) for x in range(120)])
png.save(sys.argv[1])
jpeg = Image.new("RGB", (96, 64))
jpeg.putdata([((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256) for y in range(64) for x in range(96)])
jpeg.save(sys.argv[2], quality=85, subsampling=2)
PY

run() {
  local system=$1
  local out=$work/$system
  mkdir -p "$out"
  local pty
  start_sink pty "pty-$system" "$out/serial.bin" pty
  local -a command
  case $system in
    linux)
      command=("$linux/dropin_host" "$linux_library" "$root/$logo" "$out"
        "127.0.0.1:$tcp_port" "$queue" "$pty" "$work/picture.png" "$work/picture.jpg")
      ;;
    *)
      ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
      command=(wine "build/windows/$system/tests/windows/dropin_host.exe" WINKOVA.dll
        "$(winepath -w "$root/$logo")" "$(winepath -w "$out")" "127.0.0.1:$tcp_port" "$queue"
        COM5 "$(winepath -w "$work/picture.png")" "$(winepath -w "$work/picture.jpg")")
      ;;
  esac
  echo "-- $system"
  "${command[@]}"
}

# Two PNG pictures of the same size, mode and pixels (read by Pillow), with ink on them.
same_pixels() {
  local expected=$1 got=$2 what=$3
  if ! /usr/bin/python3 - "$expected" "$got" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p) for p in sys.argv[1:3])
same = (a.size, a.mode) == (b.size, b.mode) and a.tobytes() == b.tobytes()
sys.exit(0 if same and a.convert("L").getextrema()[0] == 0 else 1)
PY
  then
    echo "windows test: $what differs from the Linux build's picture" >&2
    exit 1
  fi
  echo "  $what: the Linux build's pixels"
}

expect_jobs() {
  local system=$1 number=$2
  local reference=$work/linux/sample.kova
  local size
  size=$(stat -c %s "$reference")
  wait_file "$work/direct.$number" "$size"
  same "$reference" "$work/direct.$number" "$system TCP job"
  wait_file "$work/spooled.$number" "$size"
  same "$reference" "$work/spooled.$number" "$system spooler job"
  wait_file "$work/$system/serial.bin" "$size"
  same "$reference" "$work/$system/serial.bin" "$system serial job"
  if [ "$system" != linux ]; then
    same "$reference" "$work/$system/sample.kova" "$system sample label (file)"
    same "$work/linux/text.kova" "$work/$system/text.kova" "$system code-page text (file)"
    same "$work/linux/pictures.kova" "$work/$system/pictures.kova" \
      "$system PNG and JPEG pictures (file)"
    same_pixels "$work/linux/preview-1.png" "$work/$system/preview-1.png" \
      "$system preview of the pictures"
  fi
}

run linux
expect_jobs linux 1
run x86_64
expect_jobs x86_64 2
run i686
expect_jobs i686 3

echo "== Windows part passed in $(($(date +%s) - start)) s"
