#!/usr/bin/env bash
# Installs what is missing, builds, starts the loopback devserver and runs the client against it
# (headless when there is no display): a demo account logs in, enters the sample game, logs out
# with the game's button, logs in again and enters the game again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir=$(bash "$root/scripts/build.sh" | tail -n 1)
run=$(mktemp -d)
cleanup() { [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null; rm -rf "$run"; }
trap cleanup EXIT

# The devserver on free ports; it writes the client's configuration for them. With
# DEMO_UPDATE=1 the client starts with the shipped packages and the server is one main version
# ahead: the update screen downloads base and extend before the login goes on. DEMO_UPDATE=patch
# serves one patch for both packages instead.
files=("$dir/assets/packages")
update=()
if [ -n "${DEMO_UPDATE:-}" ]; then
  mkdir -p "$run/data"
  cp "$dir/assets/packages/base.vdx" "$dir/assets/packages/extend.vdx" "$run/data/"
  if [ "$DEMO_UPDATE" = patch ]; then
    files=("$dir/assets/update")
    update=(--res-version 0.1.7.0 --update-list "$dir/assets/update/updates.json")
  else
    files=("$dir/assets/update-main2")
    update=(--main-version 2 --res-version 0.1.7.0)
  fi
fi
"$dir/tools/login-devserver" --http-port 0 --tcp-port 0 --state "$run/roles.json" "${update[@]}" \
  --files "${files[0]}" --client-config "$run/client.json" \
  --client-data-dir "$run/data" --client-package-key "$dir/assets/keys/vdx.public" >"$run/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q "login-devserver: http=" "$run/server.log" && break; sleep 0.1; done
grep -q "login-devserver: http=" "$run/server.log" || { cat "$run/server.log"; exit 1; }
# The demo account: the client plays the login screens for it.
# Each screen it plays is written to build/screens/.
mkdir -p "$dir/screens"
sed -i 's|"stringConfig": {|"stringConfig": {"demoAccount": "demo", "demoScreens": "'"$dir"'/screens",|' "$run/client.json"

flags=(--config "$run/client.json" --quit-after 25)
[ -z "${DISPLAY:-}" ] && flags+=(--headless --screenshot "$dir/demo.png" --after 24)
status=0
"$dir/app/login-client" "${flags[@]}" "$@" 2>&1 | tee "$run/client.log" || status=$?
if grep -q "demo: the sample game scene is reached again after logging out" "$run/client.log"; then
  echo "demo: logged in as demo, logged out, logged in again and reached the sample game scene"
else
  echo "demo: the sample game scene was not reached"
  exit 1
fi
exit "$status"
