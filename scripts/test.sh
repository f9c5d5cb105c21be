#!/usr/bin/env bash
# Checks the layers' includes, builds the program as scripts/run.sh does and
# fails on any warning, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then replays each fuzz target
# over its seed corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/check-layers.sh
bash scripts/ensure-packages.sh
jobs=$(nproc)

# The build scripts/run.sh makes (RelWithDebInfo, optimised across modules
# at link time) without a warning: any warning, the link's too, fails it.
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_EXE_LINKER_FLAGS=-Werror
cmake --build build/release-check -j "$jobs" --target mirolan mirolan-peer

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROLAN_SANITIZE=ON -DMIROLAN_BENCH=ON
cmake --build build/test -j "$jobs"
# The program tests each run an X server, openbox and the program under the
# sanitizers: half the cores keeps their start-up waits far from their limits.
ctest --test-dir build/test --output-on-failure -j "$(( (jobs + 1) / 2 ))" --timeout 300

# A build without the movie library: the none backend, the program does
# without movies (the platform and movie tests only).
cmake -S . -B build/nomovie -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROLAN_MOVIE=OFF
cmake --build build/nomovie -j "$jobs" --target test_platform test_movie
build/nomovie/bin/test_platform --gtest_brief=1
build/nomovie/bin/test_movie --gtest_brief=1

# The streaming library's and the movie players' threads under
# ThreadSanitizer: a small build of their test programs alone.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROLAN_TSAN=ON
cmake --build build/tsan -j "$jobs" --target test_streaming test_movie
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/bin/test_streaming --gtest_brief=1
# The movie players' threads beside the interface thread.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/bin/test_movie --gtest_brief=1

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIROLAN_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
bash fuzz/run.sh --replay build/fuzz/bin
