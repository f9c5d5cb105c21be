#!/usr/bin/env bash
# Runs the Secret Service test inside a private session bus with a keyring
# daemon unlocked by a throw-away password, in a private home. The tools are
# needed (scripts/ensure-packages.sh installs them): without them the test
# fails, so that a run that cannot test the password store says so.
set -euo pipefail
binary=$1
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "secret-service.sh: $tool is not installed (scripts/ensure-packages.sh installs it)" >&2
    exit 1
  fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  echo -n throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  # The test starts once the daemon holds the service name on the bus (up
  # to 60 s), not before: a lookup before would start a second, locked one.
  for _ in $(seq 600); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      MIROLAN_SECRET_SERVICE_TEST=1 exec "$0" --gtest_filter=SecretService.*
    fi
    sleep 0.1
  done
  echo "secret-service.sh: the keyring daemon did not take the Secret Service name" >&2
  exit 1' "$binary"
