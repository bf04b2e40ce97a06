#!/usr/bin/env bash
# Builds the library and runs the main job: a sample label printed to the file port, shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_TESTS=OFF >/dev/null
cmake --build build/release --target kova_sample
mkdir -p out
./build/release/tools/kova_sample out/sample-label.kova
