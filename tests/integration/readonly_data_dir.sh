#!/usr/bin/env bash
# A data directory that cannot be written: the game says so once (one error
# line for the save, one for the preference store, a banner over the main
# window), plays on, and a headless run ends with status 4 after its summary.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
RO="$WORK/ro"
mkdir -p "$RO"

# A read-only file system of our own (a user and mount namespace, no root
# needed where the kernel allows it); as a plain user a directory without
# write permission does the same.
run_ro() {
  if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount -t tmpfs -o ro tmpfs "$1" && shift && exec "$@"' sh "$RO" "$@"
  elif [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$RO"
    "$@"
  else
    echo "skipped: no way to make a read-only directory here"
    exit 77
  fi
}

cat >"$WORK/state.script" <<'SCRIPT'
wait-window MainWindow
state
# a new player's first start: day 1 of the daily reward, claimed
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
tap PlayButton
play
wait-window WinWindow
tap SkipButton
wait-window MainWindow
state
quit
SCRIPT
status=0
run_ro "${GAME_CMD[@]}" --headless --seed 1 --data-dir "$RO" --script "$WORK/state.script" >"$WORK/state.out" 2>"$WORK/state.err" || status=$?
[ "$status" -eq 4 ] || { echo "scripted run: exit status $status, not 4"; tail -5 "$WORK/state.err"; exit 1; }
state="$(grep '^state ' "$WORK/state.out" | sed -n 1p)"
grep -q '"banner":"Progress cannot be saved: [^"]\+"' <<<"$state" || { echo "no banner in the state: $state"; exit 1; }
echo "$state" | grep -o '"banner":"[^"]*"'
# Said once: the main window after the level has no banner.
later="$(grep '^state ' "$WORK/state.out" | sed -n 2p)"
grep -q '"banner":""' <<<"$later" || { echo "the banner came again: $later"; exit 1; }

status=0
run_ro "${GAME_CMD[@]}" --headless --autoplay --levels 2 --seed 1 --data-dir "$RO" >"$WORK/play.out" 2>"$WORK/play.err" || status=$?
cat "$WORK/play.out"
[ "$status" -eq 4 ] || { echo "autoplay run: exit status $status, not 4"; tail -5 "$WORK/play.err"; exit 1; }
[ "$(grep -c '^level=' "$WORK/play.out")" -eq 2 ] || { echo "the summary of two levels is missing"; exit 1; }
# Two wins and the quit tried to save; every attempt failed, one line says so.
save_errors=$(grep -c '^E.*Progress could not be written to .*game.dat' "$WORK/play.err" || true)
prefs_errors=$(grep -c '^E.*Preferences could not be written' "$WORK/play.err" || true)
[ "$save_errors" -eq 1 ] || { echo "$save_errors error lines for the save, not 1"; grep '^E' "$WORK/play.err" | head; exit 1; }
[ "$prefs_errors" -eq 1 ] || { echo "$prefs_errors error lines for the preferences, not 1"; exit 1; }
[ "$(grep -c 'Saved to file' "$WORK/play.err" || true)" -eq 0 ] || { echo "a save was reported as done"; exit 1; }
grep -q 'progress could not be saved' "$WORK/play.err" || { echo "no closing word on the lost progress"; exit 1; }
echo "ok: one error line each, the banner in the state, exit status 4"
