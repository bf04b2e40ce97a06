#!/usr/bin/env bash
# Set-up of the Windows build, called by scripts/setup.sh.
#   setup.sh arch   adds the i386 architecture to dpkg (for 32-bit Wine), once
#   setup.sh deps   builds FreeType, zint, libpng, libjpeg-turbo and GoogleTest static for
#                   both Windows architectures into build/windows/deps, from Debian's source
#                   packages (zlib comes from the MinGW package libz-mingw-w64-dev); a library
#                   already built there is skipped
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

add_arch() {
  if dpkg --print-foreign-architectures | grep -qx i386; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows setup: the i386 architecture is missing (run as root to add it)" >&2
    return 1
  fi
  dpkg --add-architecture i386
  # The package lists must know i386 before its packages can be installed.
  apt-get update -qq
}

# A deb-src entry beside the binary one of the Debian archive, so that apt-get source works.
add_sources() {
  local list=/etc/apt/sources.list.d/winkova-src.sources
  if [ -f "$list" ]; then
    return 0
  fi
  cat >"$list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update -qq
}

# Unpacks a source package into $src/<name>-<version> once; prints that folder.
fetch() {
  local name=$1
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n1)
  if [ -z "$found" ]; then
    add_sources
    # Unpacked with Debian's patches applied: the same sources as the Linux packages.
    (cd "$src" && apt-get source -qq --download-only "$name" >/dev/null &&
      dpkg-source -x "$(ls "$name"_*.dsc | head -n1)" >/dev/null)
    found=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | head -n1)
  fi
  echo "$found"
}

# Builds one CMake project for one architecture into $deps/<arch> unless its library is there.
build() {
  local arch=$1 name=$2 source=$3 library=$4
  shift 4
  local prefix=$deps/$arch
  if [ -f "$prefix/lib/$library" ]; then
    return 0
  fi
  echo "windows setup: building $name for $arch"
  local work=$deps/work/$arch-$name
  rm -rf "$work"
  mkdir -p "$deps/work"
  cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$arch.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work.log" 2>&1 ||
    { cat "$work.log" >&2; return 1; }
  cmake --build "$work" -j "${KOVA_JOBS:-6}" >>"$work.log" 2>&1 || { tail -50 "$work.log" >&2; return 1; }
  cmake --install "$work" >>"$work.log" 2>&1 || { tail -50 "$work.log" >&2; return 1; }
  rm -rf "$work"
}

build_deps() {
  deps=$root/build/windows/deps
  src=$deps/src
  mkdir -p "$src"
  local freetype zint png jpeg
  freetype=$(fetch freetype)
  zint=$(fetch zint)
  png=$(fetch libpng1.6)
  jpeg=$(fetch libjpeg-turbo)
  for arch in x86_64 i686; do
    # FreeType on the same zlib as libpng: without one it carries a copy of its own, whose
    # names clash with zlib's in the DLL. A FreeType built that way earlier is built again.
    local zlib_include=/usr/$arch-w64-mingw32/include zlib=/usr/$arch-w64-mingw32/lib/libz.a
    if [ -f "$deps/$arch/lib/libfreetype.a" ] &&
      "$arch-w64-mingw32-nm" "$deps/$arch/lib/libfreetype.a" 2>/dev/null | grep -E ' T _?inflateInit_$' >/dev/null; then
      rm -f "$deps/$arch/lib/libfreetype.a"
    fi
    build "$arch" freetype "$freetype" libfreetype.a \
      -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$zlib_include" -DZLIB_LIBRARY="$zlib" \
      -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    build "$arch" zint "$zint" libzint-static.a \
      -DZINT_SHARED=OFF -DZINT_STATIC=ON -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF \
      -DZINT_FRONTEND=OFF -DZINT_TEST=OFF
    # libpng on the static zlib of the MinGW package, so that the DLL needs no zlib DLL.
    build "$arch" libpng "$png" libpng16.a \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
      -DZLIB_INCLUDE_DIR="$zlib_include" -DZLIB_LIBRARY="$zlib"
    # libjpeg-turbo's libjpeg interface only, without the assembler parts.
    build "$arch" libjpeg-turbo "$jpeg" libjpeg.a \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
      -DCMAKE_INSTALL_LIBDIR="$deps/$arch/lib" -DCMAKE_INSTALL_INCLUDEDIR="$deps/$arch/include"
    build "$arch" googletest /usr/src/googletest libgtest.a -DBUILD_GMOCK=OFF \
      -Dgtest_disable_pthreads=OFF
  done
}

case "${1:-}" in
  arch) add_arch ;;
  deps) build_deps ;;
  *)
    echo "usage: $0 arch|deps" >&2
    exit 2
    ;;
esac
