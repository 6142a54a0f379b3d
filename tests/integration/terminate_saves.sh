#!/usr/bin/env bash
# Ending the process with a termination signal saves the game, as closing
# the window or a pause does, and the process ends normally.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
"${GAME_CMD[@]}" --headless --data-dir "$DATA" >/dev/null 2>&1 &
pid=$!
# Until the first level is there (the game saves only what it has loaded).
for _ in $(seq 1 100); do
  [ -e "$DATA/prefs.json" ] && break
  sleep 0.1
done
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "the game ended with status $status on SIGTERM"; exit 1; }
[ -s "$DATA/game.dat" ] || { echo "no save file after SIGTERM"; ls -la "$DATA"; exit 1; }
echo "ok: saved on SIGTERM"
