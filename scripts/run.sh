#!/usr/bin/env bash
# Builds the client and the test peer, starts the peer as a local demo server
# and tracker on loopback and starts the client connected to it, with the
# Servers window listing the tracker's servers. Arguments replace the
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

program="$bin/mirolan"
if [ $# -eq 0 ]; then
  # The demo runs from a folder of its own, so its preferences (which name
  # the demo's tracker) never replace the user's.
  demo="$build/demo"
  mkdir -p "$demo/Data"
  ln -f "$bin/mirolan" "$demo/mirolan"
  cp -f "$bin/Data/mlc19.dat" "$demo/Data/mlc19.dat"
  program="$demo/mirolan"
  # The demo server and tracker: free loopback ports; what the client sends goes to its log.
  peer_log="$build/peer.log"
  # Its files: the samples copied once into a scratch folder, which takes uploads too.
  demo_files="$build/demo-files"
  "$bin/mirolan-peer" --prefs "$demo/Data/Mirolan Prefs" --files "$demo_files" --sample "$top/tests/peer/demofiles" \
    > "$peer_log" 2>&1 &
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
  tracker=$(sed -n 's/^tracker *\(127\.0\.0\.1:[0-9]*\)$/\1/p' "$peer_log")
  echo "Demo server on 127.0.0.1:$port, its tracker on $tracker (what the client sends: $peer_log)"
  echo "The toolbar \"Mirolan Connect\" comes up and shows the demo agreement with its banner: Agree logs in; the Servers window (Ctrl+R) lists the tracker's servers, and a double click on one connects."
  echo "Files (on the toolbar, or Ctrl+F) shows the demo's folders: double-click a folder to open it, a file to download it into $demo/Downloads; uploads land in $demo_files/Uploads."
  echo "Quit on the toolbar or Ctrl-C here ends the client; the demo keeps its state in $demo/Data."
  # MIROLAN_DEMO_LOGIN=admin:admin logs in as the demo's administrator.
  set -- "mirolan://${MIROLAN_DEMO_LOGIN:-guest}@127.0.0.1:$port"
fi
"$program" "$@"
