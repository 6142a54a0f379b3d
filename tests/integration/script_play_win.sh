#!/usr/bin/env bash
# A scripted run as a tester writes one: press play, let the bot play the
# level, wait for the win window, skip it; the state printed before and
# after shows the coins grown by the score and one more level completed.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
cat >"$DATA/play.script" <<'SCRIPT'
# a new player's first start: day 1 of the daily reward, claimed
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
# the first level, won by the bot
state
tap PlayButton
play
wait-window WinWindow
expect-no-window MainWindow
tap SkipButton
wait-window MainWindow
state
quit
SCRIPT
out="$("${GAME_CMD[@]}" --headless --seed 1 --data-dir "$DATA/d" --script "$DATA/play.script")"
echo "$out"
field() { sed -nE "s/.*\"$1\":([0-9]+).*/\1/p"; }
before="$(grep '^state ' <<<"$out" | sed -n 1p)"
after="$(grep '^state ' <<<"$out" | sed -n 2p)"
summary="$(grep '^level=' <<<"$out")"
[ -n "$after" ] || { echo "expected two state lines"; exit 1; }
grep -q ' result=win ' <<<"$summary" || { echo "the bot did not win: $summary"; exit 1; }
score=$(sed -E 's/.*score=([0-9]+).*/\1/' <<<"$summary")
[ "$score" -ge 2 ] || { echo "a win with score $score"; exit 1; }
[ $(( $(field coins <<<"$after") - $(field coins <<<"$before") )) -eq "$score" ] || { echo "coins did not grow by $score"; exit 1; }
[ $(( $(field completed <<<"$after") - $(field completed <<<"$before") )) -eq 1 ] || { echo "not one more level completed"; exit 1; }
grep -q '"windows":\["MainWindow"' <<<"$after" || grep -q '"windows":\[[^]]*"MainWindow"' <<<"$after" || { echo "the main window is not back"; exit 1; }
# What the script's quit saved is what the next start loads.
again="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/d" --script <(printf 'state\n'))"
[ "$(field coins <<<"$again")" -eq "$(field coins <<<"$after")" ] || { echo "the saved coins differ: $again"; exit 1; }
echo "ok: won $score coins, one more level completed, saved"
