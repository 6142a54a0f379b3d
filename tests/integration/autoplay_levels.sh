#!/usr/bin/env bash
# Ten levels played by the bot, then the process started again on the same
# data directory: it must go on from the saved level with the saved coins.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

first="$("${GAME_CMD[@]}" --headless --autoplay --levels 10 --seed 1 --data-dir "$DATA")"
echo "$first"
lines=$(grep -c '^level=[0-9]* result=\(win\|lose\) score=[0-9]* coins=[0-9]*$' <<<"$first" || true)
[ "$lines" -eq 10 ] || { echo "expected 10 summary lines, got $lines"; exit 1; }
wins=$(grep -c ' result=win ' <<<"$first" || true)
[ "$wins" -ge 8 ] || { echo "the bot won only $wins of 10"; exit 1; }

# Coins only grow by the scores of won levels, and on a new player's first
# start by day 1 of the daily cycle, which the bot claims before playing
# (the first reserve item of @time_rewards/daily_reward in content/config/rewards.json).
DAY_ONE_COINS=100
expected=$DAY_ONE_COINS
while read -r line; do
  score=$(sed -E 's/.*score=([0-9]+).*/\1/' <<<"$line")
  coins=$(sed -E 's/.*coins=([0-9]+).*/\1/' <<<"$line")
  grep -q ' result=win ' <<<"$line" && expected=$((expected + score))
  [ "$coins" -eq "$expected" ] || { echo "coins $coins after '$line', expected $expected"; exit 1; }
done <<<"$first"

last_level=$(tail -n1 <<<"$first" | sed -E 's/level=([0-9]+).*/\1/')
last_won=$(tail -n1 <<<"$first" | grep -c ' result=win ' || true)
second="$("${GAME_CMD[@]}" --headless --autoplay --levels 1 --seed 1 --data-dir "$DATA")"
echo "$second"
level=$(sed -E 's/level=([0-9]+).*/\1/' <<<"$second")
# A loss does not advance the progress: the same level comes again.
if [ "$last_won" -eq 0 ]; then
  [ "$level" -eq "$last_level" ] || { echo "after a loss the next run played $level, not $last_level"; exit 1; }
fi
coins=$(sed -E 's/.*coins=([0-9]+).*/\1/' <<<"$second")
score=$(sed -E 's/.*score=([0-9]+).*/\1/' <<<"$second")
grep -q ' result=win ' <<<"$second" && expected=$((expected + score))
[ "$coins" -eq "$expected" ] || { echo "the saved coins were not kept: $coins, expected $expected"; exit 1; }
echo "ok: $wins of 10 won, progress and coins kept across a restart"
