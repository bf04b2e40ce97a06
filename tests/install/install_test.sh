#!/usr/bin/env bash
# The library as hosts get it. Two checks, each in a private temporary folder:
#   prefix   cmake --install into a temporary prefix; the files and soname links there; a C host
#            built with pkg-config and one built with find_package(winkova), both run; a host
#            that builds the library's sources inside its own build (add_subdirectory); the C
#            examples of the installed host guide compiled against the installed header.
#   debian   cpack -G DEB; the packages and their dependencies; dpkg -i; the installed kova
#            program, and hosts built against the installed files; dpkg --purge afterwards,
#            whatever happened. Needs root; skipped (77) when the packages or their files are
#            already on the machine, so that nothing of the machine's own is touched.
# A host is the program of tests/c_api/header_check.c: it prints a label to the file port and
# compares the whole job with the bytes it expects.
# Every step that runs while the packages are installed has its own time limit, well inside the
# test's, so that the removal always runs.
# Usage: install_test.sh prefix|debian BUILD_DIR SOURCE_DIR LIBDIR GENERATOR C_COMPILER HAS_KOVA
set -euo pipefail

mode=$1 build=$2 src=$3 libdir=$4 generator=$5 cc=$6 has_kova=$7
version=4.3.0
soversion=4
host_src=$src/tests/c_api/header_check.c
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

work=$(mktemp -d "${TMPDIR:-/tmp}/winkova-install.XXXXXX")
installed=()
cleanup() {
  if [ ${#installed[@]} -gt 0 ]; then
    echo "== removing ${installed[*]}"
    dpkg --purge "${installed[@]}" >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== $*"; }

# Runs a host program built against the library; it prints its label into the work folder.
run_host() {
  local program=$1 name=$2
  timeout 30 "$program" "$work/$name.kova" </dev/null || fail "host $name exited with $?"
}

# Builds the host with CMake in the work folder: build_cmake_host NAME [cmake arguments...]
build_cmake_host() {
  local name=$1
  shift
  timeout 120 cmake -S "$src/tests/install/host" -B "$work/$name" -G "$generator" -DCMAKE_C_COMPILER="$cc" \
    -DKOVA_HOST_SOURCE="$host_src" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; fail "configuring the host $name"; }
  timeout 180 cmake --build "$work/$name" >>"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; fail "building the host $name"; }
}

# The CMake package the host found, from its cache.
found_package_dir() {
  sed -n 's/^winkova_DIR:PATH=//p' "$1/CMakeCache.txt"
}

check_prefix() {
  local prefix=$work/prefix
  step "cmake --install into $prefix"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }

  step "installed files"
  local lib=$prefix/$libdir
  local expected=(
    "$libdir/libwinkova.so.$version"
    "$libdir/libwinkova.so.$soversion"
    "$libdir/libwinkova.so"
    "include/kova/kova.h"
    "$libdir/pkgconfig/winkova.pc"
    "$libdir/cmake/winkova/winkovaConfig.cmake"
    "$libdir/cmake/winkova/winkovaConfigVersion.cmake"
    "$libdir/cmake/winkova/winkovaTargets.cmake"
    "share/doc/winkova/LICENSE"
    "share/doc/winkova/host-guide.md"
  )
  if [ "$has_kova" = 1 ]; then expected+=("bin/kova"); fi
  # Exactly these files, and the imported target's file named after the build's configuration:
  # nothing of the build tree, the tests or the other tools reaches the prefix.
  local targets_config="^$libdir/cmake/winkova/winkovaTargets-[a-z]+\.cmake$"
  local want actual
  want=$(printf '%s\n' "${expected[@]}" | sort)
  actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
  grep -Eq "$targets_config" <<<"$actual" || fail "no winkovaTargets-<configuration>.cmake installed"
  actual=$(grep -Ev "$targets_config" <<<"$actual")
  [ "$actual" = "$want" ] ||
    fail "the installed files differ from the expected ones: $(diff <(echo "$want") <(echo "$actual"))"
  [ "$(readlink "$lib/libwinkova.so")" = "libwinkova.so.$soversion" ] ||
    fail "libwinkova.so does not point to libwinkova.so.$soversion"
  [ "$(readlink "$lib/libwinkova.so.$soversion")" = "libwinkova.so.$version" ] ||
    fail "libwinkova.so.$soversion does not point to libwinkova.so.$version"
  readelf -d "$lib/libwinkova.so.$version" | grep -q "Library soname: \[libwinkova.so.$soversion\]" ||
    fail "the library's soname is not libwinkova.so.$soversion"

  if [ "$has_kova" = 1 ]; then
    step "the installed kova program"
    LD_LIBRARY_PATH=$lib timeout 30 "$prefix/bin/kova" --version </dev/null ||
      fail "the installed kova --version exited with $?"
  fi

  step "pkg-config host"
  local pc="env PKG_CONFIG_LIBDIR=$lib/pkgconfig pkg-config"
  [ "$($pc --modversion winkova)" = "$version" ] || fail "pkg-config version is not $version"
  # shellcheck disable=SC2046
  "$cc" -std=c11 -pedantic -Wall -Wextra -Werror "$host_src" -o "$work/host_pc" \
    $($pc --cflags --libs winkova) || fail "building the pkg-config host"
  LD_LIBRARY_PATH=$lib run_host "$work/host_pc" host_pc
  LD_LIBRARY_PATH=$lib ldd "$work/host_pc" | grep -q "$lib/libwinkova.so.$soversion" ||
    fail "the pkg-config host does not load the installed library"

  step "the host guide's examples against the installed header"
  awk '/^```c$/ { on = 1; next } /^```$/ { on = 0 } on' "$prefix/share/doc/winkova/host-guide.md" \
    >"$work/guide.c"
  [ -s "$work/guide.c" ] || fail "the installed host guide has no C examples"
  # shellcheck disable=SC2046
  "$cc" -std=c11 -pedantic -Wall -Wextra -Werror -c "$work/guide.c" -o "$work/guide.o" \
    $($pc --cflags winkova) || fail "the host guide's examples do not compile"

  step "find_package host"
  build_cmake_host cmake_host -DCMAKE_PREFIX_PATH="$prefix"
  [ "$(found_package_dir "$work/cmake_host")" = "$lib/cmake/winkova" ] ||
    fail "find_package found $(found_package_dir "$work/cmake_host"), not the installed package"
  run_host "$work/cmake_host/host" cmake_host

  step "add_subdirectory host"
  build_cmake_host subdir_host -DKOVA_SOURCE_DIR="$src"
  run_host "$work/subdir_host/host" subdir_host
}

check_debian() {
  if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
    echo "skipped: the Debian packages are installed only as root with dpkg and dpkg-dev"
    exit 77
  fi
  local runtime=libwinkova$soversion dev=libwinkova-dev tools=winkova-tools
  local packages=("$runtime" "$dev")
  if [ "$has_kova" = 1 ]; then packages+=("$tools"); fi

  step "cpack -G DEB"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
  local debs=() arch deb
  arch=$(dpkg --print-architecture)
  for p in "${packages[@]}"; do
    deb=$work/deb/${p}_${version}_$arch.deb
    [ -f "$deb" ] || fail "no package $p: $(ls "$work/deb")"
    [ "$(dpkg-deb -f "$deb" Package)" = "$p" ] || fail "$deb is not package $p"
    debs+=("$deb")
  done
  [ "$(find "$work/deb" -maxdepth 1 -name '*.deb' | wc -l)" -eq ${#packages[@]} ] ||
    fail "packages other than ${packages[*]}: $(ls "$work/deb")"

  step "package dependencies"
  local depends
  depends=$(dpkg-deb -f "${debs[0]}" Depends)
  echo "$runtime: $depends"
  # The C++ runtime is inside the library; the libraries it loads when first used are named.
  for d in libc6 libfreetype6 libfontconfig1 libzint libpng16 libjpeg62-turbo; do
    [[ $depends == *"$d"* ]] || fail "$runtime does not depend on $d"
  done
  # libcups is loaded by the spooler port only: recommended, not required.
  [[ $depends != *libcups2* ]] || fail "$runtime depends on libcups2"
  [[ $(dpkg-deb -f "${debs[0]}" Recommends) == *libcups2* ]] || fail "$runtime does not recommend libcups2"
  depends=$(dpkg-deb -f "${debs[1]}" Depends)
  echo "$dev: $depends"
  [[ $depends == *"$runtime (= $version)"* ]] || fail "$dev does not depend on $runtime (= $version)"
  if [ "$has_kova" = 1 ]; then
    depends=$(dpkg-deb -f "${debs[2]}" Depends)
    echo "$tools: $depends"
    [[ $depends == *"$runtime (= $version)"* ]] || fail "$tools does not depend on $runtime"
  fi

  # Nothing of these packages may be on the machine already: removing them afterwards would
  # take it away.
  for p in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q installed; then
      echo "skipped: $p is installed on this machine already; it is left alone"
      exit 77
    fi
  done
  for deb in "${debs[@]}"; do
    while read -r f; do
      if { [ -e "$f" ] || [ -L "$f" ]; } && [ ! -d "$f" ]; then
        echo "skipped: $f is on this machine already; it is left alone"
        exit 77
      fi
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')
  done

  step "dpkg -i ${packages[*]}"
  installed=("${packages[@]}")
  timeout 120 dpkg -i "${debs[@]}" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }

  step "the installed kova program"
  if [ "$has_kova" = 1 ]; then
    local out
    out=$(timeout 30 /usr/bin/kova --version </dev/null) || fail "kova --version exited with $?"
    echo "kova --version: $out"
    [ -n "$out" ] || fail "kova --version printed nothing"
  else
    echo "skipped: kova --version: this tree builds no kova program"
  fi

  step "hosts against the installed packages"
  # The system's pkg-config and library search find the packages' files with no help.
  [ "$(pkg-config --modversion winkova)" = "$version" ] || fail "pkg-config does not find winkova"
  # shellcheck disable=SC2046
  timeout 60 "$cc" -std=c11 -pedantic -Wall -Wextra -Werror "$host_src" -o "$work/host_deb" \
    $(pkg-config --cflags --libs winkova) || fail "building the host against the packages"
  run_host "$work/host_deb" host_deb
  build_cmake_host cmake_host_deb
  [ "$(found_package_dir "$work/cmake_host_deb")" = "/usr/$libdir/cmake/winkova" ] ||
    fail "find_package found $(found_package_dir "$work/cmake_host_deb")"
  run_host "$work/cmake_host_deb/host" cmake_host_deb

  step "dpkg --purge ${packages[*]}"
  dpkg --purge "${packages[@]}" >/dev/null
  installed=()
  for p in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q installed; then
      fail "$p is still installed"
    fi
  done
  [ ! -e "/usr/$libdir/libwinkova.so.$soversion" ] || fail "the library is still in /usr/$libdir"
}

case $mode in
  prefix) check_prefix ;;
  debian) check_debian ;;
  *) fail "unknown check $mode" ;;
esac
