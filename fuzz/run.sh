#!/usr/bin/env bash
# Runs the fuzz targets.
#   fuzz/run.sh --replay BIN_DIR         every target once over its seed corpus (CI)
#   fuzz/run.sh [SECONDS] BIN_DIR        every target for SECONDS (default 60), growing
#                                        a scratch corpus under build/fuzz-corpus/
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=time
seconds=60
if [ "${1:-}" = "--replay" ]; then mode=replay; shift; fi
if [ $# -ge 2 ]; then seconds=$1; shift; fi
bin=${1:?usage: fuzz/run.sh [--replay|SECONDS] BIN_DIR}
status=0
for target in "$bin"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  corpus="$here/corpus/$name"
  if [ ! -d "$corpus" ]; then echo "fuzz: no seed corpus for $name" >&2; status=1; continue; fi
  if [ "$mode" = replay ]; then
    echo "fuzz: replaying $name"
    "$target" -runs=0 "$corpus" >/dev/null 2>&1 || { echo "fuzz: $name failed on its corpus" >&2; "$target" -runs=0 "$corpus" 2>&1 | tail -30; status=1; }
  else
    scratch="$here/../build/fuzz-corpus/$name"; mkdir -p "$scratch"
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" "$scratch" "$corpus" || status=1
  fi
done
exit $status
