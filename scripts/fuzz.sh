#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/fuzz_<name>.cpp -> fuzz_<name>) with clang in build-fuzz,
# the project's libraries included (instrumented for coverage, ASan + UBSan), then runs each one
# for a bounded time from its seed inputs in fuzz/corpus/fuzz_<name>/ (optional). New inputs
# found go to a scratch folder; the committed seeds are not changed. Fails when a target crashes,
# leaks, hits undefined behaviour or times out on one input; the input is kept under
# build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target]   (default 10, or FUZZ_SECONDS; with the build this
# keeps CI's fuzz step under about 10 minutes for the targets there are)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-${FUZZ_SECONDS:-10}}
dir="$root/build-fuzz"
jobs=${FUZZ_JOBS:-4}

targets=()
for f in "$root"/fuzz/fuzz_*.cpp; do
  [ -e "$f" ] || continue
  # "// needs: <source>" on the first line: left out while that source is not in the tree.
  needs=$(head -n 1 "$f" | sed -n 's|^// needs: ||p')
  if [ -n "$needs" ] && [ ! -e "$root/$needs" ]; then
    echo "fuzz: $(basename "$f" .cpp) left out ($needs is not in the tree)"
    continue
  fi
  targets+=("$(basename "$f" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLOGIN_FUZZ=ON -DLOGIN_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
if ! cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >"$dir/fuzz-build.log" 2>&1; then
  tail -n 60 "$dir/fuzz-build.log"
  echo "fuzz: build failed"
  exit 1
fi

mkdir -p "$dir/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  scratch=$(mktemp -d)
  seeds="$root/fuzz/corpus/$t"
  corpora=("$scratch")
  [ -d "$seeds" ] && corpora+=("$seeds")
  if "$dir/fuzz/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 "${corpora[@]}" \
      >"$scratch.log" 2>&1; then
    echo "fuzz: $t ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch.log" | grep -o '[0-9]*$' || echo '?') runs in ${secs} s)"
  else
    echo "fuzz: $t FAILED"
    tail -n 60 "$scratch.log"
    failed+=("$t")
  fi
  rm -rf "$scratch" "$scratch.log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $dir/artifacts/)"
  exit 1
fi
