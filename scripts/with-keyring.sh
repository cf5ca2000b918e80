#!/usr/bin/env bash
# Runs a command with an unlocked gnome-keyring on the current (private) session bus.
# The keyring lives in a throwaway folder with a throwaway password (an empty password makes the
# daemon ask a prompter for the login collection, which a headless run does not have).
set -uo pipefail
keyring_home=""
if command -v gnome-keyring-daemon >/dev/null 2>&1 && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  keyring_home=$(mktemp -d)
  eval "$(printf 'test-keyring' | XDG_DATA_HOME="$keyring_home" \
    gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
fi
"$@"
rc=$?
[ -n "$keyring_home" ] && rm -rf "$keyring_home"
exit $rc
