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
  'framework/views/a.cpp|#include "framework/media/b.h"\n#include "framework/ui/c.h"|pass'
  'framework/ui/a.cpp|#include "framework/views/b.h"|fail'
  'framework/net/a.h|#include "framework/ui/b.h"|fail'
  'streaming/library/a.cpp|#include "streaming/datahandler/b.h"|fail'
  'client/views/a.cpp|#include "client/views/b.h"\n#include "framework/net/c.h"\n#include "streaming/movie/d.h"|pass'
  'client/views/a.cpp|#include "client/app/CMyApplication.h"|fail'
  'client/views/a.h|#include "client/tasks/b.h"|fail'
  'client/views/a.cpp|#include "client/windows/files/b.h"|fail'
  'client/windows/a.cpp|#include "client/app/b.h"\n#include "client/tasks/c.h"\n#include "client/views/d.h"|pass'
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
# The link: archives of a tiny build, one function in each library.
# lib | source (\n between) ... then: expected
link_cases=(
  'framework/ui:int UiThing() { return 1; }|framework/views:int UiThing();\nint ViewsThing() { return UiThing(); }|pass'
  'framework/ui:int ViewsThing();\nint UiThing() { return ViewsThing(); }|framework/views:int ViewsThing() { return 2; }|fail'
  'framework/base:int Lower();\ninline int Both() { return 3; }\nint Base() { return Lower() + Both(); }|framework/net:int Lower() { return 4; }|fail'
)
compiler=${CXX:-c++}
if command -v "$compiler" >/dev/null && command -v ar >/dev/null && command -v nm >/dev/null; then
  for c in "${link_cases[@]}"; do
    IFS='|' read -r first second want <<<"$c"
    tree="$scratch/tree"
    rm -rf "$tree"
    mkdir -p "$tree/scripts" "$tree/build"
    cp "$check" "$tree/scripts/check-layers.sh"
    for part in "$first" "$second"; do
      lib=${part%%:*}
      mkdir -p "$tree/build/$lib"
      printf "${part#*:}\n" > "$tree/build/$lib/s.cpp"
      "$compiler" -c -o "$tree/build/$lib/s.o" "$tree/build/$lib/s.cpp"
      ar rcs "$tree/build/$lib/lib${lib//\//_}.a" "$tree/build/$lib/s.o"
    done
    if bash "$tree/scripts/check-layers.sh" "$tree/build" 2>/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
      echo "link of $first with $second: expected $want, got $got"
      failed=1
    fi
  done
fi
exit $failed
