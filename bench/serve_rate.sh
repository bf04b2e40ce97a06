#!/usr/bin/env bash
# Labels per second of the virtual printer on one connection: `kova serve` on a loopback port
# receives N copies of the sample job (a graphic, a soft font, a TrueType picture and nine
# records) in one connection, drawing and writing each label; the time runs from the first byte
# sent to the last job's report line.
#   bench/serve_rate.sh [BUILD_DIR (default build/release)] [N (default 200)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
count=${2:-200}
out=$(mktemp -d)
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$out"' EXIT
"$build/tools/kova" serve --listen 127.0.0.1:0 --out "$out" > "$out/log" &
pid=$!
for _ in $(seq 50); do grep -q listening "$out/log" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^listening on .*:\([0-9]*\).*/\1/p' "$out/log")
/usr/bin/python3 - "$port" "$count" "$out/jobs.jsonl" fuzz/corpus/preview_fuzz/sample <<'PY'
import os, socket, sys, time
port, count, jobs, sample = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
job = open(sample, 'rb').read()
start = time.monotonic()
s = socket.create_connection(('127.0.0.1', port))
s.sendall(job * count)
s.close()
while True:
    n = sum(1 for _ in open(jobs)) if os.path.exists(jobs) else 0
    if n >= count:
        break
    time.sleep(0.005)
t = time.monotonic() - start
print(f"kova serve: {count} labels of {len(job)} bytes on one connection in {t:.2f} s: "
      f"{count / t:.0f} labels per second")
PY
