#!/usr/bin/env bash
# ./dev hands the game the arguments after the step (and after its OUT.png for shot), with or
# without a "--" in between; the game itself never sees the "--".
set -u
cd "$(dirname "$0")/../.."
fail=0
expect() { # expect NAME WANTED COMMAND...
  local name=$1 want=$2; shift 2
  local got
  got=$(DEV_DRY_RUN=1 DISPLAY=:0 "$@" 2>&1)
  if [ "$got" != "$want" ]; then
    echo "FAIL $name"
    echo "  wanted: $want"
    echo "  got:    $got"
    fail=1
  else
    echo "ok   $name"
  fi
}
game=build/release/starwarden
expect "shot OUT.png -- ARGS" "$game --frames 120 --screenshot out.png --seed 3 --autoplay" \
  ./dev shot out.png -- --seed 3 --autoplay
expect "shot OUT.png ARGS" "$game --frames 120 --screenshot out.png --seed 3" ./dev shot out.png --seed 3
expect "shot -- OUT.png ARGS" "$game --frames 120 --screenshot out.png --seed 3" ./dev shot -- out.png --seed 3
expect "shot with no name" "$game --frames 120 --screenshot shot.png" ./dev shot
expect "run -- ARGS" "$game --frames 2 --headless" ./dev run -- --frames 2 --headless
expect "run ARGS" "$game --frames 2" ./dev run --frames 2
expect "cross-test arm64 -- CTEST ARGS" "ctest --test-dir build/cross-arm64 --output-on-failure -j2 -R Phone" \
  env CMAKE_BUILD_PARALLEL_LEVEL=2 ./dev cross-test arm64 -- -R Phone
expect "cross-test without an architecture" "usage: ./dev cross-test arm64 [ctest args]" ./dev cross-test
exit $fail
