#!/usr/bin/env bash
# The tester's window as a tester reaches it: F1 opens it, its win and lose
# buttons jump to those windows; holding the level label 1.5 s opens it too
# (a shorter hold does not); --test-window opens it at start.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
cat >"$DATA/test.script" <<'SCRIPT'
wait-window MainWindow
# a new player's first start: day 1 of the daily reward, claimed
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
expect-no-window TestPlayWindow
key F1
wait-window TestPlayWindow 2
tap WinButton
wait-window WinWindow
expect-no-window TestPlayWindow
tap SkipButton
# the coins fly, then the level is made again and the main window comes back
wait-no-window WinWindow
expect-window MainWindow
key F1
wait-window TestPlayWindow 2
tap TestPlayWindow/Panel/LoseButton
wait-window LoseWindow
expect-no-window TestPlayWindow
tap SkipButton
wait-no-window LoseWindow
expect-window MainWindow
hold LevelBadge 1
wait 0.5
expect-no-window TestPlayWindow
hold LevelBadge 1.6
wait-window TestPlayWindow 1
tap CloseButton
wait 1
expect-no-window TestPlayWindow
state
SCRIPT
out="$("${GAME_CMD[@]}" --headless --seed 1 --data-dir "$DATA/d" --script "$DATA/test.script")"
grep '^state ' <<<"$out"
grep -q '"completed":0' <<<"$out" || { echo "jumping to the win window must not complete a level"; exit 1; }
printf 'wait-window TestPlayWindow 5\nexpect-window MainWindow\n' >"$DATA/start.script"
"${GAME_CMD[@]}" --headless --data-dir "$DATA/d2" --test-window --script "$DATA/start.script" >/dev/null
echo "ok: F1, the win and lose jumps, the long press and --test-window"
