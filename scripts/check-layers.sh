#!/usr/bin/env bash
# Keeps the layers apart: platform <- framework <- streaming <- streaming/movie
# (the movie toolbox and view, which call the data handler) <- client <- program.
#  - Only platform/ includes host headers; the layers above it include the
#    C++ standard library, their own headers and the few libraries listed in
#    "allowed" below.
#  - A layer never includes a header of a layer above it, and a library
#    includes only headers of the libraries it is built on ("uses" below:
#    framework/ui never includes framework/views).
#  - Inside client/, views/ is the ground floor: it includes nothing of
#    app/, tasks/ or windows/ (a view reaches its window through a small
#    interface of its own).
#  - The test peer stands apart from the program: it includes nothing of
#    platform/, framework/, streaming/ or client/.
#  - Given a build folder, the same for what the libraries link: no library
#    needs a symbol that only a library it is not built on defines (a
#    function declared low and defined high).
# Prints every include or symbol that breaks a rule and fails; silent when all hold.
#   usage: check-layers.sh [build-folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=""
if [ $# -gt 0 ]; then
  build=$(cd "$1" && pwd)
fi
cd "$top"

# Host or third-party headers a folder above platform/ may include, by folder
# prefix: libjpeg is wrapped by the image decoders of framework/media.
allowed=(
  "framework/media/ jpeglib.h jerror.h"
)

# The C++ standard library (C++20), the only angle-bracket headers elsewhere.
std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
 cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal
 cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem
 format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
 latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
 ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
 stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
 unordered_map unordered_set utility valarray variant vector version "
std_headers=" $(echo $std_headers) "

# Each library folder and the library folders it is built on, all the way
# down, as its CMakeLists.txt links them.
uses=(
  "platform:"
  "framework/base:platform"
  "framework/net:framework/base platform"
  "framework/ui:framework/base platform"
  "framework/media:framework/ui framework/net framework/base platform"
  "framework/views:framework/media framework/ui framework/net framework/base platform"
  "streaming/library:framework/base platform"
  "streaming/datahandler:streaming/library framework/base platform"
  "streaming/movie:streaming/datahandler streaming/library framework/media framework/ui framework/net framework/base platform"
  "client:streaming/movie streaming/datahandler streaming/library framework/views framework/media framework/ui framework/net framework/base platform"
  "program:client streaming/movie streaming/datahandler streaming/library framework/views framework/media framework/ui framework/net framework/base platform"
)

# The library folder of a path, or empty when it is none of them.
library() {
  local entry name
  for entry in "${uses[@]}"; do
    name=${entry%%:*}
    if [[ $1 == "$name/"* ]]; then
      echo "$name"
      return
    fi
  done
}

# Whether library $1 is built on library $2.
built_on() {
  local entry
  for entry in "${uses[@]}"; do
    if [ "${entry%%:*}" = "$1" ]; then
      [[ " ${entry#*:} " == *" $2 "* ]]
      return
    fi
  done
  return 1
}

# The layer of a path: its rank from the bottom, or empty outside the layers.
rank() {
  case "$1" in
    platform/*) echo 0 ;;
    framework/*) echo 1 ;;
    streaming/movie/*) echo 3 ;;
    streaming/*) echo 2 ;;
    client/*) echo 4 ;;
    program/*) echo 5 ;;
    *) echo "" ;;
  esac
}

failures=0
fail() {
  echo "layers: $1" >&2
  failures=$((failures + 1))
}

allowed_here() {
  local file=$1 header=$2 entry prefix
  for entry in "${allowed[@]}"; do
    prefix=${entry%% *}
    if [[ $file == "$prefix"* && " ${entry#* } " == *" $header "* ]]; then
      return 0
    fi
  done
  return 1
}

# file:line:text of every include under the given folders.
includes() {
  local dirs=()
  for d in "$@"; do
    [ -d "$d" ] && dirs+=("$d")
  done
  [ ${#dirs[@]} -gt 0 ] || return 0
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include' "${dirs[@]}" || true
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  where="$file:$line"
  own=$(rank "$file")
  if [[ $text =~ \<([^\>]+)\> ]]; then
    header=${BASH_REMATCH[1]}
    if [ "$own" != 0 ] && [[ $std_headers != *" $header "* ]] && ! allowed_here "$file" "$header"; then
      fail "$where: host header <$header> outside platform/"
    fi
  elif [[ $text =~ \"([^\"]+)\" ]]; then
    header=${BASH_REMATCH[1]}
    theirs=$(rank "$header")
    mine=$(library "$file")
    other=$(library "$header")
    if [[ $file == client/views/* && $header =~ ^client/(app|tasks|windows)/ ]]; then
      fail "$where: client/views/ includes \"$header\" of the floors above it"
    elif [ -n "$theirs" ] && [ "$theirs" -gt "$own" ]; then
      fail "$where: ${file%%/*}/ includes the higher layer \"$header\""
    elif [ -n "$mine" ] && [ -n "$other" ] && [ "$mine" != "$other" ] && ! built_on "$mine" "$other"; then
      fail "$where: $mine/ includes \"$header\" of $other/, which it is not built on"
    elif [ -z "$theirs" ] && [[ $header != tools/* && $header != resources/* ]] \
         && [ ! -e "$(dirname "$file")/$header" ]; then
      fail "$where: \"$header\" is neither a header of the layers nor beside the file"
    fi
  fi
done < <(includes platform framework streaming client program)

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  if [[ $text =~ \"([^\"]+)\" ]] && [ -n "$(rank "${BASH_REMATCH[1]}")" ]; then
    fail "$file:$line: the test peer includes \"${BASH_REMATCH[1]}\""
  fi
done < <(includes tests/peer)

# What each library of the build defines (strong symbols only: an inline
# function or template every user makes for itself is weak) and needs.
if [ -n "$build" ]; then
  symbols=$(mktemp -d)
  trap 'rm -rf "$symbols"' EXIT
  libraries=()
  for entry in "${uses[@]}"; do
    name=${entry%%:*}
    archive=$(find "$build" -name "lib${name//\//_}.a" -not -path "*/_deps/*" -print -quit)
    [ -n "$archive" ] || continue
    key=${name//\//_}
    nm -g -P --defined-only "$archive" 2>/dev/null | awk 'NF >= 2 && $2 ~ /^[TDBRGS]$/ { print $1 }' \
      | sort -u > "$symbols/$key.defined"
    nm -g -P --undefined-only "$archive" 2>/dev/null | awk 'NF >= 2 && $2 == "U" { print $1 }' \
      | sort -u > "$symbols/$key.needed"
    libraries+=("$name")
  done
  for mine in "${libraries[@]}"; do
    for other in "${libraries[@]}"; do
      if [ "$mine" = "$other" ] || built_on "$mine" "$other"; then
        continue
      fi
      while IFS= read -r symbol; do
        [ -n "$symbol" ] || continue
        fail "lib${mine//\//_}.a needs $(echo "$symbol" | c++filt) of $other/, which it is not built on"
      done < <(comm -12 "$symbols/${mine//\//_}.needed" "$symbols/${other//\//_}.defined" \
                 | comm -23 - "$symbols/${mine//\//_}.defined")
    done
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "layers: $failures include(s) or symbol(s) break the layers" >&2
  exit 1
fi
