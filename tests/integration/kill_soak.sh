#!/usr/bin/env bash
# The game killed at random moments, as a phone does to apps in the
# background: a headless autoplay is SIGKILLed after 0.2 to 4 s and started
# again on the same data directory, over and over. After every kill the save
# (read with trolleon-tool save dump) must load, its completed-level count
# must never go backwards, and it must never lag the wins the analytics log
# recorded by more than the level that was in play.
#
#   kill_soak.sh GAME TOOL [KILLS] [LANES] [SEED]
#
# KILLS (default 200) are shared among LANES (default 10) data directories
# played side by side; SEED makes the kill times repeatable.
set -euo pipefail
GAME="$1"
TOOL="$2"
KILLS="${3:-200}"
LANES="${4:-10}"
SEED="${5:-1}"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
WORK="$(mktemp -d)"
trap 'jobs -p | xargs -r kill -KILL 2>/dev/null; rm -rf "$WORK"' EXIT

lane() {
  local n="$1" kills="$2"
  local data="$WORK/lane$n" prev=0 completed wins lag maxlag=0 ahead=0 pid delay dump
  RANDOM=$((SEED * 1000 + n))
  mkdir -p "$data"
  for ((i = 1; i <= kills; i++)); do
    delay=$(printf '%d.%03d' $(( (200 + RANDOM % 3801) / 1000 )) $(( (200 + RANDOM % 3801) % 1000 )))
    "${GAME_CMD[@]}" --headless --autoplay --seed $((SEED + n)) --data-dir "$data" >/dev/null 2>>"$data/game.log" &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    completed=0
    if [ -e "$data/game.dat" ]; then
      dump="$("$TOOL" save dump "$data/game.dat" 2>&1)" || { echo "lane $n kill $i: the save does not load: $dump"; return 1; }
      completed=$(sed -nE 's/^ *"completed": ([0-9]+),?$/\1/p' <<<"$dump" | head -n1)
    fi
    wins=$(grep -c '"operation":"ProgressionComplete"' "$data/analytics.jsonl" 2>/dev/null || true)
    wins=${wins:-0}
    [ "$completed" -ge "$prev" ] || { echo "lane $n kill $i (after ${delay}s): completed went back from $prev to $completed"; return 1; }
    lag=$((wins - completed))
    [ "$lag" -le 1 ] || { echo "lane $n kill $i (after ${delay}s): $wins wins logged, $completed saved"; return 1; }
    [ "$lag" -gt "$maxlag" ] && maxlag=$lag
    [ "$lag" -lt 0 ] && ahead=$((ahead + 1))
    prev=$completed
  done
  echo "lane $n: $kills kills, $prev levels completed, largest lag $maxlag, save ahead of the log after $ahead kills"
}

per=$(( (KILLS + LANES - 1) / LANES ))
left=$KILLS
pids=()
for ((n = 1; n <= LANES && left > 0; n++)); do
  k=$(( left < per ? left : per ))
  left=$((left - k))
  lane "$n" "$k" >"$WORK/lane$n.out" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$WORK"/lane*.out
total=0
for f in "$WORK"/lane*.out; do
  c=$(sed -nE 's/.*kills, ([0-9]+) levels completed.*/\1/p' "$f")
  total=$((total + ${c:-0}))
done
[ "$status" -eq 0 ] || { echo "FAILED"; exit 1; }
echo "ok: $KILLS kills in $LANES lanes, $total levels completed in all, no progress lost"
