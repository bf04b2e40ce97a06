#!/usr/bin/env bash
# Builds the library and runs the main job: a sample label printed to the file port, shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVA_TESTS=OFF >/dev/null
cmake --build build/release --target kova_sample kova
mkdir -p out
./build/release/tools/kova_sample out/sample-label.kova
# The same job drawn by the preview: what the printer would print.
./build/release/tools/kova preview out/sample-label.kova -o out/sample-label-%d.png --json out/sample-label.json
cp out/sample-label-1.png out/sample-label.png
echo "preview: out/sample-label.png (report: out/sample-label.json)"
