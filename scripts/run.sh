#!/usr/bin/env bash
# Builds the client and the test peer, starts the peer as a local demo server
# on loopback and starts the client connected to it. Arguments replace the
# demo URL: a mirolan:// URL or a bookmark file, e.g.
#   bash scripts/run.sh mirolan://guest:secret@server.example.org:5500/Files/Docs
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" --target mirolan mirolan-peer
bin="$build/bin"

peer_pid=
cleanup() {
  if [ -n "$peer_pid" ]; then
    kill "$peer_pid" 2>/dev/null || true
    wait "$peer_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

if [ $# -eq 0 ]; then
  # The demo server: free loopback ports; what the client sends goes to its log.
  peer_log="$build/peer.log"
  "$bin/mirolan-peer" > "$peer_log" 2>&1 &
  peer_pid=$!
  port=
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^mirolan server *127\.0\.0\.1:\([0-9]*\)$/\1/p' "$peer_log")
    [ -n "$port" ] && break
    sleep 0.05
  done
  if [ -z "$port" ]; then
    echo "run.sh: the demo server did not start; see $peer_log" >&2
    exit 1
  fi
  echo "Demo server on 127.0.0.1:$port (what the client sends: $peer_log)"
  echo "The toolbar \"Mirolan Connect\" comes up connected; Quit on it or Ctrl-C here ends the client (its state goes to $bin/Data)."
  set -- "mirolan://guest@127.0.0.1:$port"
fi
"$bin/mirolan" "$@"
