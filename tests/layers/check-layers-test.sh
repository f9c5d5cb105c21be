#!/usr/bin/env bash
# Runs the layer check on a one-file tree per case and compares its verdict.
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | its includes (\n between) | expected: pass or fail
cases=(
  'platform/a.cpp|#include <unistd.h>\n#include <X11/Xlib.h>\n#include <vector>|pass'
  'framework/base/a.cpp|#include "platform/event_loop.h"\n#include <cstring>\n#include "framework/base/UTypes.h"|pass'
  'framework/media/a.cpp|#include <jpeglib.h>|pass'
  'client/app/a.cpp|#include "framework/base/UTypes.h"\n#include "streaming/a.h"\n#include "client/tasks/b.h"|pass'
  'client/app/a.cpp|#include "beside.h"|pass'
  'tests/peer/a.cpp|#include <sys/socket.h>\n#include "tests/peer/b.h"|pass'
  'framework/base/a.cpp|#include <unistd.h>|fail'
  'framework/base/a.cpp|#include <stdio.h>|fail'
  'client/app/a.cpp|#include <jpeglib.h>|fail'
  'client/app/a.cpp|  #  include <sys/socket.h>|fail'
  'framework/net/a.h|#include "client/app/CMyApplication.h"|fail'
  'framework/net/a.h|#include "streaming/a.h"|fail'
  'streaming/a.cpp|#include "client/app/a.h"|fail'
  'streaming/movie/a.cpp|#include "streaming/datahandler/a.h"\n#include "framework/media/b.h"|pass'
  'streaming/datahandler/a.cpp|#include "streaming/movie/a.h"|fail'
  'streaming/movie/a.cpp|#include "client/app/a.h"|fail'
  'platform/a.cpp|#include "framework/base/UTypes.h"|fail'
  'client/app/a.cpp|#include "program/a.h"|fail'
  'client/app/a.cpp|#include "tests/peer/MirolanServer.h"|fail'
  'framework/base/a.cpp|#include "X11/Xlib.h"|fail'
  'tests/peer/a.cpp|#include "framework/base/UTypes.h"|fail'
  'tests/peer/a.cpp|#include "platform/net.h"|fail'
  'tests/peer/a.cpp|#include "client/app/a.h"|fail'
)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file body want <<<"$c"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/scripts" "$tree/$(dirname "$file")"
  cp "$check" "$tree/scripts/check-layers.sh"
  touch "$tree/$(dirname "$file")/beside.h" # a header next to the file
  printf "$body\n" > "$tree/$file"
  if bash "$tree/scripts/check-layers.sh" 2>/dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "$file with ${body//\\n/ ; }: expected $want, got $got"
    failed=1
  fi
done
exit $failed
