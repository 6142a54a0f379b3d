#!/usr/bin/env bash
# A phone may kill the game at any moment. A seeded headless run is killed
# with SIGKILL as soon as the analytics log records the second won level; the
# next start must have both levels counted and their coins kept.
set -euo pipefail
GAME="$1"
TOOL="$2"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$DATA"' EXIT
LOG="$DATA/analytics.jsonl"
wins() {
  local n
  n=$(grep -c '"operation":"ProgressionComplete"' "$LOG" 2>/dev/null || true)
  echo "${n:-0}"
}

"${GAME_CMD[@]}" --headless --autoplay --seed 1 --data-dir "$DATA" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 6000); do
  [ "$(wins)" -ge 2 ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before its second win"; exit 1; }
  sleep 0.01
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$(wins)" -ge 2 ] || { echo "no second win within a minute"; exit 1; }

# The coins after the second win: what it earned plus what the player had.
earn=$(grep '"operation":"EarnMoney"' "$LOG" | sed -n 2p | sed -E 's/.*"args":\[([0-9]+),([0-9]+)\].*/\1 \2/')
coins=$(( ${earn% *} + ${earn#* } ))

saved="$("$TOOL" save dump "$DATA/game.dat")"
completed=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["local"]["progress"]["completed"])' <<<"$saved")
saved_coins=$(python3 -c 'import json,sys
d = json.load(sys.stdin)["local"]["inventory"]["purchased"]
print(sum(i["amount"] for i in d if i["protoId"] == 166039439))' <<<"$saved")
[ "$completed" -ge 2 ] || { echo "killed after the second win, the save counts $completed levels"; exit 1; }
[ "$saved_coins" -ge "$coins" ] || { echo "killed after the second win, the save holds $saved_coins coins, not $coins"; exit 1; }

# The game goes on from there: the third level, with those coins.
next="$("${GAME_CMD[@]}" --headless --autoplay --levels 1 --seed 1 --data-dir "$DATA" 2>"$DATA/restart.log")"
echo "$next"
level=$(sed -E 's/level=([0-9]+).*/\1/' <<<"$next")
after=$(sed -E 's/.*coins=([0-9]+).*/\1/' <<<"$next")
score=$(sed -E 's/.*score=([0-9]+).*/\1/' <<<"$next")
grep -q ' result=win ' <<<"$next" || score=0
[ "$level" -eq $((completed + 1)) ] || { echo "the restart played level $level, not $((completed + 1))"; exit 1; }
[ "$after" -eq $((saved_coins + score)) ] || { echo "the restart ended with $after coins, not $((saved_coins + score))"; exit 1; }
echo "ok: killed after the second win, the restart went on at level $level with $saved_coins coins"
