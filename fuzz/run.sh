#!/usr/bin/env bash
# Runs the fuzz targets.
#   fuzz/run.sh --replay BIN_DIR          every target once over its seed corpus (CI);
#                                         a target fails when no seed gets past its
#                                         parser's first check, or when a function
#                                         it names (FuzzMustRun) never ran (FuzzReached.h)
#   fuzz/run.sh [-j N] [SECONDS] BIN_DIR  every target for SECONDS (default 60), N at
#                                         once (default 1), growing a scratch corpus
#                                         under build/fuzz-corpus/; logs go there too,
#                                         and fuzz/NAME.dict is the target's dictionary;
#                                         fuzz/NAME.options holds the target's own
#                                         libFuzzer flags, one a line (# comments)
# Undefined behaviour stops a target as a crash does, and an input that runs
# longer than the timeout is a fault (a hang), in both modes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=time
seconds=60
jobs=1
if [ "${1:-}" = "--replay" ]; then mode=replay; shift; fi
if [ "${1:-}" = "-j" ]; then jobs=$2; shift 2; fi
if [ $# -ge 2 ]; then seconds=$1; shift; fi
bin=${1:?usage: fuzz/run.sh [--replay|-j N SECONDS] BIN_DIR}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
timeout=${FUZZ_TIMEOUT:-25}

replay() {
  local target=$1 name=$2 corpus=$3 out rc=0 reached
  out=$("$target" -runs=0 -timeout="$timeout" "$corpus" 2>&1) || rc=$?
  reached=$(printf '%s\n' "$out" | sed -n 's/^fuzz-reached: //p' | tail -1)
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $name failed on its corpus" >&2
    printf '%s\n' "$out" | tail -30 >&2
    return 1
  fi
  if [ "${reached:-0}" -eq 0 ]; then
    echo "fuzz: no seed of $name gets past its parser's first check" >&2
    return 1
  fi
  local must missing=() covered
  must=$(printf '%s\n' "$out" | sed -n 's/^fuzz-must-run: //p')
  if [ -n "$must" ]; then
    covered=$("$target" -runs=0 -timeout="$timeout" -print_coverage=1 "$corpus" 2>&1 | sed -n 's/^COVERED_FUNC: .* edges: [0-9]*\/[0-9]* //p')
    while IFS= read -r f; do
      grep -qF "$f(" <<<"$covered" || missing+=("$f")
    done <<<"$must"
    if [ ${#missing[@]} -gt 0 ]; then
      echo "fuzz: no seed of $name runs ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "fuzz: $name replayed, $reached inputs reached the parser${must:+, every function it names ran}"
}

run_for() {
  local target=$1 name=$2 corpus=$3
  local scratch="$here/../build/fuzz-corpus/$name" flags=()
  [ -f "$here/$name.dict" ] && flags=(-dict="$here/$name.dict")
  if [ -f "$here/$name.options" ]; then
    local flag
    while IFS= read -r flag; do
      case $flag in ''|'#'*) ;; *) flags+=("$flag") ;; esac
    done <"$here/$name.options"
  fi
  mkdir -p "$scratch"
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" "${flags[@]}" -max_total_time="$seconds" -timeout="$timeout" -artifact_prefix="$scratch/" "$scratch" "$corpus" \
      >"$scratch.log" 2>&1; then
    echo "fuzz: $name found a fault, see $scratch.log" >&2
    return 1
  fi
}
export -f replay run_for
export here seconds timeout

status=0
if [ "$mode" = replay ] && [ -x "$bin/fuzz_http_reply" ]; then
  # The check itself: a corpus whose inputs never reach the parser must fail.
  empty=$(mktemp -d)
  if replay "$bin/fuzz_http_reply" http_reply "$empty" >/dev/null 2>&1; then
    echo "fuzz: the replay passed a corpus that never reaches its parser" >&2
    status=1
  fi
  rmdir "$empty"
fi
list=()
for target in "$bin"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  corpus="$here/corpus/$name"
  if [ ! -d "$corpus" ]; then echo "fuzz: no seed corpus for $name" >&2; status=1; continue; fi
  if [ "$mode" = replay ]; then
    replay "$target" "$name" "$corpus" || status=1
  else
    list+=("$target" "$name" "$corpus")
  fi
done
if [ "$mode" = time ] && [ ${#list[@]} -gt 0 ]; then
  printf '%s\n' "${list[@]}" | xargs -d '\n' -n 3 -P "$jobs" bash -c 'run_for "$@"' _ || status=1
fi
exit $status
