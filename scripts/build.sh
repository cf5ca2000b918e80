#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [--asan] [extra cmake args]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
args=()
for a in "$@"; do
  case "$a" in
    --asan) dir="$root/build-asan"; args+=(-DLOGIN_SANITIZE=ON -DLOGIN_BENCH=OFF) ;;
    *) args+=("$a") ;;
  esac
done
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "$dir" -j "${BUILD_JOBS:-$(nproc)}"
echo "$dir"
