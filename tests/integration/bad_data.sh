#!/usr/bin/env bash
# The game on a damaged copy of its resources store, or on a save it cannot
# use as it is: it says what is wrong once and goes on, or ends with the
# damaged-data status; it never hangs and never dies of a signal.
#   bad_data.sh GAME TOOL CASE
set -euo pipefail
GAME="$1"
TOOL="$2"
CASE="$3"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
RESOURCES="$(dirname "$GAME")/resources"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
STORE="$WORK/resources"
DATA="$WORK/data"
mkdir -p "$DATA"
# A copy of links: only the files a case changes are real copies.
cp -rs "$(realpath "$RESOURCES")" "$STORE"
own() { cp --remove-destination "$(realpath "$STORE/$1")" "$STORE/$1"; }

fail() { echo "$CASE: $*"; echo "--- log"; tail -n 40 "$WORK/err" || true; exit 1; }
# run ARGS...: the game headless with the bot; sets $status, output in $WORK/out and $WORK/err.
run() {
  status=0
  timeout 240 "${GAME_CMD[@]}" --headless --autoplay --seed 1 --data-dir "$DATA" --resources "$STORE" "$@" \
    >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -ne 124 ] || fail "the game hung (killed after 240 s)"
  [ "$status" -lt 128 ] || fail "the game died of signal $((status - 128))"
}
played() { sed -E 's/^level=([0-9]+) .*/\1/' "$WORK/out" | tr '\n' ' '; }
# A headless run of three levels in which level 2 cannot be used: it is
# skipped, the run ends normally, and what is wrong with the file is said once.
level2_skipped() {
  local error="$1"
  run --levels 3
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
  [ "$(played)" = "1 3 4 " ] || fail "levels played: $(played), expected 1 3 4"
  local said
  said=$(grep -cF -- "$error" "$WORK/err" || true)
  [ "$said" -eq 1 ] || fail "the error \"$error\" was logged $said times, expected once"
  grep -q "Level 2 skipped" "$WORK/err" || fail "the skip is not in the log"
}
scene() { own "scenes/Level 2.scene.json"; python3 - "$STORE/scenes/Level 2.scene.json" "$1" "$2" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path).read()
assert old in text, old
open(path, "w").write(text.replace(old, new, 1))
PY
}

case "$CASE" in
  scene_syntax_error)
    scene '"TrackWidth": 1.6' '"TrackWidth": 1.6,,'
    level2_skipped "Scene 'Level 2' couldn't be loaded: scenes/Level 2.scene.json: malformed JSON"
    ;;
  scene_wrong_field_type)
    scene '"TrackWidth": 1.6' '"TrackWidth": "wide"'
    level2_skipped "Scene 'Level 2' couldn't be loaded: scenes/Level 2.scene.json at /objects/0/children/1/components/1/TrackWidth: expected a number"
    ;;
  scene_missing_template)
    scene '"template": "Finish/Checkout"' '"template": "Finish/NoSuchCheckout"'
    level2_skipped 'template "Finish/NoSuchCheckout" not found'
    ;;
  no_level_loads)
    # Every level scene gone: the run ends with the damaged-data status and
    # the progress is where it was.
    rm "$STORE"/scenes/Level\ *.scene.json
    run --levels 3
    [ "$status" -eq 5 ] || fail "exit status $status, expected 5"
    grep -q "The game's data is damaged. Please reinstall." "$WORK/err" || fail "no damaged-data message"
    # The levels skipped on the way did not count.
    if [ -e "$DATA/game.dat" ]; then
      "${EMULATOR[@]}" "$TOOL" save dump "$DATA/game.dat" | python3 -c '
import json, sys
p = json.load(sys.stdin)["local"]["progress"]
assert p["completed"] == 0, p' || fail "skipped levels were counted as completed"
    fi
    ;;
  no_win_window)
    rm "$STORE/UI/Windows/WinWindow.prefab.json"
    run --levels 3
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    [ "$(played)" = "1 2 3 " ] || fail "levels played: $(played), expected 1 2 3"
    grep -q ' result=win ' "$WORK/out" || fail "no level was won"
    # Each win still pays: the coins grow by at least the level's score (a
    # reward between levels may add more).
    previous=0
    while read -r line; do
      coins=$(sed -E 's/.*coins=([0-9]+).*/\1/' <<<"$line")
      if grep -q ' result=win ' <<<"$line"; then
        [ $((coins - previous)) -ge "$(sed -E 's/.*score=([0-9]+).*/\1/' <<<"$line")" ] || fail "unpaid win: $line"
      fi
      previous=$coins
    done <"$WORK/out"
    grep -q "Asset is null, it cant be instantiated" "$WORK/err" || fail "the missing template was not said"
    ;;
  no_main_or_lose_window)
    rm "$STORE/UI/Windows/MainWindow.prefab.json" "$STORE/UI/Windows/LoseWindow.prefab.json"
    run --levels 3
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    [ "$(wc -l <"$WORK/out")" -eq 3 ] || fail "$(wc -l <"$WORK/out") levels played, expected 3"
    ;;
  bundle_header_flipped)
    own ext_config/configs/packed_bundle.bytes
    printf '\x02' | dd of="$STORE/ext_config/configs/packed_bundle.bytes" bs=1 seek=0 conv=notrunc status=none
    run --levels 3
    [ "$status" -eq 5 ] || fail "exit status $status, expected 5"
    grep -q "The game's data is damaged. Please reinstall." "$WORK/err" || fail "no damaged-data message"
    grep -q "does not match its check" "$WORK/err" || fail "the reason is not in the log"
    [ ! -e "$DATA/game.dat" ] || fail "a save was written by a start that failed"
    ;;
  main_template_missing)
    # A template of the main scene gone: the start stops there, nothing is saved.
    rm "$STORE/Main/Windows.prefab.json"
    run --levels 3
    [ "$status" -eq 5 ] || fail "exit status $status, expected 5"
    grep -q "The game's data is damaged. Please reinstall." "$WORK/err" || fail "no damaged-data message"
    grep -q 'File Main/Windows not found' "$WORK/err" || fail "the reason is not in the log"
    [ ! -e "$DATA/game.dat" ] || fail "a save was written by a start that failed"
    ;;
  save_names_unknown_level)
    # A save from a build that had a level 99, past the default sequence.
    run --levels 1
    "${EMULATOR[@]}" "$TOOL" save dump "$DATA/game.dat" >"$WORK/save.json"
    python3 - "$WORK/save.json" <<'PY'
import json, sys
path = sys.argv[1]
save = json.load(open(path))
save["local"]["progress"].update(completed=40, position=0, sequence=[99, 4, 5])
json.dump(save, open(path, "w"))
PY
    "${EMULATOR[@]}" "$TOOL" save pack "$WORK/save.json" "$DATA/game.dat" >/dev/null
    run --levels 2
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    [ "$(wc -l <"$WORK/out")" -eq 2 ] || fail "$(wc -l <"$WORK/out") levels played, expected 2"
    grep -q "names level 99, which this build does not have" "$WORK/err" || fail "the repair is not in the log"
    "${EMULATOR[@]}" "$TOOL" save dump "$DATA/game.dat" | python3 -c '
import json, sys
p = json.load(sys.stdin)["local"]["progress"]
assert 99 not in p["sequence"], p
assert p["completed"] >= 40, p' || fail "the repaired save is not right"
    ;;
  level_out_of_range)
    # One past the last shipped level (33 when this was written).
    last=$(ls "$STORE/scenes" | sed -nE 's/^Level ([0-9]+)\.scene\.json$/\1/p' | sort -n | tail -n1)
    status=0
    "${GAME_CMD[@]}" --headless --level $((last + 1)) --data-dir "$DATA" --resources "$STORE" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ "$status" -eq 2 ] || fail "exit status $status, expected 2"
    grep -qF "level must be 1–$last" "$WORK/err" || fail "the message does not give the shipped range 1–$last"
    ;;
  *) echo "unknown case $CASE"; exit 2 ;;
esac
echo "ok: $CASE"
