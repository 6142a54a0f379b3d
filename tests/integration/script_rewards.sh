#!/usr/bin/env bash
# The rewards as a tester checks them with scripted runs:
#  (a) the chest game from the test window: three chests, the claim, coins up
#      by 150..900 and no keys left;
#  (b) the daily reward over three starts on the clock's say: a first start
#      shows day 1 by itself, a start the same day shows none, a start the
#      next day shows day 2;
#  (c) one upgrade bought from the main window: coins down by its price, its
#      level up, and both still so after the process is killed right after.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
field() { sed -nE "s/.*\"$1\":([0-9]+).*/\1/p"; }
nth_state() { grep '^state ' <<<"$1" | sed -n "$2p"; }
claim_daily='wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow'

# (a)
cat >"$DATA/chests.script" <<SCRIPT
$claim_daily
state
key F1
tap ChestButton
wait-window ChestsWindow
tap Chest1
tap Chest5
tap Chest9
tap ClaimButton
wait-no-window ChestsWindow
state
SCRIPT
out="$("${GAME_CMD[@]}" --headless --seed 1 --data-dir "$DATA/a" --script "$DATA/chests.script")"
before="$(nth_state "$out" 1)"
after="$(nth_state "$out" 2)"
[ -n "$after" ] || { echo "(a) expected two state lines: $out"; exit 1; }
won=$(( $(field coins <<<"$after") - $(field coins <<<"$before") ))
[ "$won" -ge 150 ] && [ "$won" -le 900 ] || { echo "(a) three chests paid $won"; exit 1; }
[ "$(field keys <<<"$after")" -eq 0 ] || { echo "(a) keys left: $after"; exit 1; }
grep -q '"windows":\[[^]]*"MainWindow"' <<<"$after" || { echo "(a) the main window is not back: $after"; exit 1; }

# (b)
printf 'wait-window DailyWindow\nstate\ntap SkipButton\nwait-no-window DailyWindow\nstate\n' >"$DATA/daily.script"
first="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/b" --now 2027-01-01T10:00:00 --script "$DATA/daily.script")"
day1=$(( $(field coins <<<"$(nth_state "$first" 2)") - $(field coins <<<"$(nth_state "$first" 1)") ))
[ "$day1" -eq 100 ] || { echo "(b) day 1 paid $day1, not 100"; exit 1; }
printf 'wait-window MainWindow\nwait 2\nexpect-no-window DailyWindow\nstate\n' >"$DATA/none.script"
"${GAME_CMD[@]}" --headless --data-dir "$DATA/b" --now 2027-01-01T10:30:00 --script "$DATA/none.script" >/dev/null ||
  { echo "(b) a start the same day showed the daily window"; exit 1; }
second="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/b" --now 2027-01-02T11:00:00 --script "$DATA/daily.script")"
day2=$(( $(field coins <<<"$(nth_state "$second" 2)") - $(field coins <<<"$(nth_state "$second" 1)") ))
[ "$day2" -eq 150 ] || { echo "(b) day 2 paid $day2, not 150"; exit 1; }

# (c): "Quick Hands" costs 100 to level 1, what day 1 pays.
cat >"$DATA/buy.script" <<SCRIPT
$claim_daily
state
tap Buff:BUFF2
state
wait 120
SCRIPT
"${GAME_CMD[@]}" --headless --data-dir "$DATA/c" --script "$DATA/buy.script" >"$DATA/buy.out" 2>"$DATA/buy.err" &
pid=$!
for _ in $(seq 1 1200); do
  [ "$(grep -c '^state ' "$DATA/buy.out" 2>/dev/null)" -ge 2 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
sleep 0.2 # the frame of the purchase ends, and with it its save
kill -KILL "$pid" 2>/dev/null || { echo "(c) the game ended before the kill: $(tail -3 "$DATA/buy.err")"; exit 1; }
wait "$pid" 2>/dev/null || true
buy="$(cat "$DATA/buy.out")"
pre="$(nth_state "$buy" 1)"
post="$(nth_state "$buy" 2)"
[ -n "$post" ] || { echo "(c) no state after the purchase: $(tail -3 "$DATA/buy.err")"; exit 1; }
[ $(( $(field coins <<<"$pre") - $(field coins <<<"$post") )) -eq 100 ] || { echo "(c) coins did not drop by 100: $pre / $post"; exit 1; }
[ "$(field BUFF2 <<<"$post")" -eq 1 ] || { echo "(c) the level is not up: $post"; exit 1; }
restarted="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/c" --script <(printf 'wait-window MainWindow\nstate\n'))"
for f in coins BUFF2; do
  [ "$(field $f <<<"$restarted")" -eq "$(field $f <<<"$post")" ] || { echo "(c) $f after the kill differ: $post / $restarted"; exit 1; }
done
echo "ok: three chests paid $won; day 1 paid $day1, the same day nothing, day 2 paid $day2; an upgrade for 100 kept over a kill"
