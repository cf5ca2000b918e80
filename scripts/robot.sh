#!/usr/bin/env bash
# Runs the test login robot against the loopback devserver with the stand-in SDK: the first
# start takes slot 1 (an empty account: the robot creates a role and enters the game), the
# second start takes slot 2 and logs that role in. Each screen the robot passed is written to
# build/screens/robot/ as slot<N>-<view key>.png; the data folder's output.txt and myAuto.txt
# are printed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
dir=$(bash "$root/scripts/build.sh" | tail -n 1)
run=$(mktemp -d)
cleanup() {
  [ -n "${client_pid:-}" ] && kill "$client_pid" 2>/dev/null
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT

"$dir/tools/login-devserver" --http-port 0 --tcp-port 0 --state "$run/roles.json" \
  --files "$dir/assets/packages" --client-config "$run/client.json" --client-platform android \
  --client-data-dir "$run/data" --client-package-key "$dir/assets/keys/vdx.public" >"$run/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q "login-devserver: http=" "$run/server.log" && break; sleep 0.1; done
grep -q "login-devserver: http=" "$run/server.log" || { cat "$run/server.log"; exit 1; }

# Test markers on (the robot is made), the robot's screens folder, and its switch in myAuto.txt.
shots="$dir/screens/robot"
rm -rf "$shots"
mkdir -p "$shots" "$run/data"
sed -i 's|"stringConfig": {|"testMarkers": true, "stringConfig": {"robotScreens": "'"$shots"'",|' "$run/client.json"
echo '{"on": true, "index": 1, "all": [null, {"server": 1}]}' >"$run/data/myAuto.txt"

for slot in 1 2; do
  "$dir/app/login-client" --config "$run/client.json" --headless >"$run/client-$slot.log" 2>&1 &
  client_pid=$!
  # The run is over once the game scene's shot is written (or after two minutes).
  for _ in $(seq 1200); do
    [ -f "$shots/slot$slot-GameScene.png" ] && break
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  kill "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  client_pid=
  if [ ! -f "$shots/slot$slot-GameScene.png" ]; then
    tail -n 40 "$run/client-$slot.log"
    echo "robot: slot $slot did not reach the game scene"
    exit 1
  fi
  echo "robot: slot $slot entered the game; screens: $(cd "$shots" && ls slot$slot-*.png | tr '\n' ' ')"
done
echo "robot: output.txt"
cat "$run/data/output.txt"
cp "$run/data/output.txt" "$run/data/myAuto.txt" "$shots/"
echo "robot: done; screens, output.txt and myAuto.txt are in $shots"
