#!/usr/bin/env bash
# Installs the Debian packages the project needs. Run as root on Debian 12; does nothing when
# everything is there already.
set -euo pipefail

# The 32-bit Wine of the Windows tests needs the i386 architecture before its packages are
# looked at.
bash "$(dirname "$0")/windows/setup.sh" arch

# One list a component in scripts/packages/*.txt: a package a line, "#" starts a comment.
mapfile -t packages < <(cat "$(dirname "$0")"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]} (run this script as root to install them)" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# FreeType, zint and GoogleTest for the Windows build, from Debian's source packages (once).
bash "$(dirname "$0")/windows/setup.sh" deps
