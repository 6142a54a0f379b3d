#!/usr/bin/env bash
# Back (Escape) as a player on a phone uses it: in a run it pauses under the
# pause card (and the pause saves), swipes under the card leave it up,
# continue goes on, back on the card goes
# on too, "Main menu" brings the main window back, back there asks before
# quitting, back again stays, and "Quit" ends the game normally.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
cat >"$DATA/back.script" <<'SCRIPT'
# a new player's first start: day 1 of the daily reward, claimed
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
tap PlayButton
wait 1.5
key Escape
wait-window PauseWindow
state
# steering under the card: across the dimmed run, then a short swipe on Continue
swipe 0.5 0.25 0.4
swipe 0.45 0.51 0.08
wait 1
expect-window PauseWindow
tap ContinueButton
expect-no-window PauseWindow
wait 0.5
key Escape
wait-window PauseWindow
key Escape
expect-no-window PauseWindow
wait 0.5
key Escape
wait-window PauseWindow
tap MainMenuButton
wait-window MainWindow
expect-no-window PauseWindow
key Escape
wait-window QuitConfirmWindow
key Escape
expect-no-window QuitConfirmWindow
expect-window MainWindow
key Escape
wait-window QuitConfirmWindow
tap QuitButton
wait 5
SCRIPT
set +e
out="$("${GAME_CMD[@]}" --headless --seed 1 --data-dir "$DATA/d" --script "$DATA/back.script" 2>"$DATA/log")"
status=$?
set -e
echo "$out"
[ "$status" -eq 0 ] || { echo "the scripted run ended with status $status"; tail -20 "$DATA/log"; exit 1; }
paused="$(grep '^state ' <<<"$out" | sed -n 1p)"
grep -q '"windows":\[[^]]*"PauseWindow"' <<<"$paused" || { echo "no pause card in the state: $paused"; exit 1; }
saves=$(grep -c 'Saved to file: ' "$DATA/log" || true)
[ "$saves" -ge 3 ] || { echo "expected saves at each pause and at the quit, found $saves"; exit 1; }
echo "ok: back paused, continued, went to the main menu, asked before quitting, quit"
