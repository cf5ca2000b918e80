#!/usr/bin/env bash
# Copies the fault matrix's end-screen thumbnails of the last e2e run into docs/faults/.
# Run the matrix first: ctest --test-dir build -R 'e2e.Faults/' -j6
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
src="$build/screens/thumbs"
[ -d "$src" ] || { echo "no thumbnails in $src: run the e2e fault matrix first" >&2; exit 1; }
mkdir -p "$root/docs/faults"
cp "$src"/*.png "$root/docs/faults/"
echo "copied $(ls "$src"/*.png | wc -l) thumbnails to docs/faults/"
