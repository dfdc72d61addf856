#!/bin/sh
# The sanitizer build of the game itself on one short autoplayed level: a small offscreen target,
# a fresh data folder (level 1) and a bounded number of frames, every frame drawn. Faults at exit (use after free in
# static destruction) and leaks only show in a whole run, so the run must end with status 0.
# Usage: sanitized_game.sh GAME [FRAMES]; SW_GAME_RUNNER (an emulator for a cross build) runs GAME.
set -u
game=$1
frames=${2:-2400}
dir=$(mktemp -d "${TMPDIR:-/tmp}/sw_sanitized_XXXXXX")
trap 'rm -rf "$dir"' EXIT
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export ASAN_OPTIONS
${SW_GAME_RUNNER:-} "$game" --headless --draw --autoplay --frames "$frames" --width 108 --height 192 --seed 1 --data-dir "$dir" >"$dir/out.log" 2>&1
rc=$?
grep -E "autoplay:|ran [0-9]+ frames" "$dir/out.log"
if [ $rc -ne 0 ]; then
  cat "$dir/out.log"
  echo "sanitized game run: exit status $rc"
  exit 1
fi
if ! grep -q "scene loaded: GamePlayScene" "$dir/out.log"; then
  cat "$dir/out.log"
  echo "sanitized game run: the play scene was never reached"
  exit 1
fi
