#!/usr/bin/env bash
# Instructions of the 10,000-server list's parse and sort (with the four recent lookups) over
# simdjson's bare parse of the same bytes, counted by callgrind: the same figure whatever else
# the machine is doing. Usage: bench/server_list_instructions.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mktemp)
valgrind --tool=callgrind --callgrind-out-file="$out" \
  "$build/bench/bench_session_data" --benchmark_filter=BM_ServerListInstructionPair >/dev/null 2>&1
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | python3 -c '
import re, sys
ir = {}
for line in sys.stdin:
    m = re.match(r"\s*([\d,]+) .*\b(fullParseOnce|bareParseOnce)\(", line)
    if m and m.group(2) not in ir:
        ir[m.group(2)] = int(m.group(1).replace(",", ""))
full, bare = ir["fullParseOnce"], ir["bareParseOnce"]
print(f"parse and sort: {full/10:,.0f} instructions, simdjson: {bare/10:,.0f}, ratio {full/bare:.2f}x")
'
rm -f "$out"
