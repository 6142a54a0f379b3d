#!/usr/bin/env bash
# Quitting right after the last tutorial level: the next start goes on with
# the first level after the tutorial, not with the tutorial again.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
field() { sed -nE "s/.*\"$1\":([0-9]+).*/\1/p"; }
state() { "${GAME_CMD[@]}" --headless --data-dir "$DATA" --script <(printf 'wait-window MainWindow\nstate\nquit\n') 2>/dev/null | grep '^state '; }

# The first state names the tutorial's levels: they are played before anything else.
tutorial=()
for _ in 1 2 3 4 5 6 7 8 9; do
  s="$(state)"
  completed=$(field completed <<<"$s")
  level=$(field level <<<"$s")
  [ "$completed" -lt 3 ] || break
  [ "${#tutorial[@]}" -gt "$completed" ] || tutorial+=("$level")
  # One level a run, then quit; a lost level is played again.
  "${GAME_CMD[@]}" --headless --autoplay --levels 1 --seed 1 --data-dir "$DATA" >/dev/null 2>&1
done
[ "$completed" -eq 3 ] || { echo "the bot did not win three levels in nine tries"; exit 1; }
echo "tutorial: ${tutorial[*]}; after it the state is $s"
for t in "${tutorial[@]}"; do
  [ "$level" -ne "$t" ] || { echo "after the tutorial the game would play tutorial level $t again"; exit 1; }
done
played="$("${GAME_CMD[@]}" --headless --autoplay --levels 1 --seed 1 --data-dir "$DATA" 2>/dev/null)"
echo "$played"
[ "$(sed -E 's/level=([0-9]+).*/\1/' <<<"$played")" -eq "$level" ] || { echo "the run played another level than the state named"; exit 1; }
echo "ok: after the three tutorial levels and a quit the game goes on with level $level"
