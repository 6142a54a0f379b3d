#!/usr/bin/env bash
# A seeded bot run plays the same way every time: level 22, with its
# strolling shoppers and gates, played twice from fresh data directories
# with the same seed gives the same result line.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
run() { "${GAME_CMD[@]}" --headless --autoplay --level 22 --levels 1 --seed 1 --data-dir "$DATA/$1" 2>/dev/null; }
first="$(run a)"
second="$(run b)"
echo "$first"
echo "$second"
grep -q '^level=22 result=win score=[0-9]* coins=[0-9]*$' <<<"$first" || { echo "the bot did not win level 22"; exit 1; }
[ "$first" = "$second" ] || { echo "two runs with the same seed differ"; exit 1; }
echo "ok: the same seed played level 22 the same way twice"
