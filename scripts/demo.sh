#!/usr/bin/env bash
# Installs what is missing, builds, and runs the client (headless when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir=$(bash "$root/scripts/build.sh" | tail -n 1)
flags=()
[ -z "${DISPLAY:-}" ] && flags+=(--headless --screenshot "$dir/demo.png" --after 1 --quit-after 2)
# The sample configuration the build wrote with its package key, unless one is given.
case " $* " in *" --config "*) ;; *) [ -f "$dir/assets/config/desktop.json" ] && flags+=(--config "$dir/assets/config/desktop.json") ;; esac
exec "$dir/app/login-client" "${flags[@]}" "$@"
