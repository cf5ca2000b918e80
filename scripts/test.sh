#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: scripts/test.sh [--asan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir=$(bash "$root/scripts/build.sh" "$@" | tail -n 1)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The credential-store tests talk to a real keyring on a private session bus.
exec dbus-run-session -- bash "$root/scripts/with-keyring.sh" \
  ctest --test-dir "$dir" --output-on-failure -j "${CTEST_JOBS:-$(nproc)}" --timeout 300
