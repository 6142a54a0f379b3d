#!/usr/bin/env bash
# A script with a faulty line is refused before the game runs a frame; a
# command that fails while the game runs ends it with status 3 after saving.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

printf 'state\nwait 1\njump PlayButton\nquit\n' >"$DATA/bad.script"
status=0
"${GAME_CMD[@]}" --headless --data-dir "$DATA/never" --script "$DATA/bad.script" >"$DATA/out" 2>"$DATA/err" || status=$?
cat "$DATA/err"
[ "$status" -eq 3 ] || { echo "exit status $status, expected 3"; exit 1; }
grep -q '^script:3: unknown command "jump"$' "$DATA/err" || { echo "the message does not name line 3"; exit 1; }
[ ! -s "$DATA/out" ] || { echo "the refused script printed: $(cat "$DATA/out")"; exit 1; }
# Not a frame ran: the data directory was never even made.
[ ! -e "$DATA/never" ] || { echo "the game started although the script was refused"; exit 1; }

printf '# nothing but the main window at first\nwait-window MainWindow\nexpect-window WinWindow\nstate\n' >"$DATA/fail.script"
status=0
"${GAME_CMD[@]}" --headless --data-dir "$DATA/d" --script "$DATA/fail.script" >"$DATA/out" 2>"$DATA/err" || status=$?
[ "$status" -eq 3 ] || { echo "exit status $status after a failed command, expected 3"; exit 1; }
grep -q '^script:3: no WinWindow window is shown' "$DATA/err" || { echo "unexpected message: $(cat "$DATA/err")"; exit 1; }
! grep -q '^state ' "$DATA/out" || { echo "the script went on after the failed command"; exit 1; }
[ -s "$DATA/d/game.dat" ] || { echo "the failed run did not save"; exit 1; }
echo "ok: refused before the first frame; a failed command exits 3 after saving"
