#!/usr/bin/env bash
# Runs the Secret Service test inside a private session bus with a keyring
# daemon unlocked by a throw-away password, in a private home.
set -euo pipefail
binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  echo -n throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  MIROLAN_SECRET_SERVICE_TEST=1 exec "$0" --gtest_filter=SecretService.*' "$binary"
