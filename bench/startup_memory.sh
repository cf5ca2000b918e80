#!/usr/bin/env bash
# Start-up and memory of the desktop client at the server-list fetch screen.
#  1. From process start to the first frame of the fetch screen, against a bare window of the
#     same engine that shows one picture (bench/bare_window.cpp): both with --quit-after 0 (the
#     first pass draws, then the host quits), timed side by side in one hyperfine run.
#  2. Resident memory (VmRSS) at rest on the fetch screen, in a window and headless.
# Needs a build with the benchmarks (scripts/build.sh); installs hyperfine and Xvfb when they
# are missing and it may (root). Usage: bench/startup_memory.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
client="$build/app/login-client"
bare="$build/bench/bare_window"

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "${need[@]}" >/dev/null
  else
    echo "startup_memory: needs ${need[*]}" >&2
    exit 1
  fi
fi
# Everything below wants a display: a private Xvfb one when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${BENCH_IN_XVFB:-}" ]; then
  BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi
cd "$(mktemp -d)"  # the clients' written files stay out of the tree
export XDG_DATA_HOME=$PWD HOME=$PWD

echo "== start-up to the first frame (window)"
hyperfine -N --warmup 3 --runs "${RUNS:-30}" --export-json startup.json \
  "$client --quit-after 0" "$bare --quit-after 0"
python3 - startup.json <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
c, b = r[0], r[1]
print(f"fetch screen / bare window, median wall time: {c['median']/b['median']:.2f}x "
      f"({c['median']*1e3:.1f} ms / {b['median']*1e3:.1f} ms)")
PY

# VmRSS of a program after `settle` seconds, in MB.
rss() {
  local settle=$1; shift
  "$@" --quit-after $((settle + 2)) >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local kb
  kb=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
  wait "$pid" || true
  awk -v kb="$kb" 'BEGIN{printf "%.1f", kb/1024}'
}
echo "== resident memory at rest (VmRSS after 2 s)"
echo "fetch screen, window:   $(rss 2 "$client") MB"
echo "fetch screen, headless: $(rss 2 "$client" --headless) MB"
echo "bare window, window:    $(rss 2 "$bare") MB"
echo "bare window, headless:  $(rss 2 "$bare" --headless) MB"
