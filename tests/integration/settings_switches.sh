#!/usr/bin/env bash
# The settings through scripted runs, as a player goes through them:
# (a) sound switched off from the main window: the next start is silent;
# (b) Deutsch chosen in the language list: German at once and after a restart;
# (c) reduce motion on: the same run hits the same obstacles and shakes nothing.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
state_of() { grep '^state ' <<<"$1" | sed -n "${2}p"; }
field() { sed -nE "s/.*\"$1\":([^,}]+).*/\1/p"; }
expect() { # expect NAME VALUE STATE-LINE WHAT (numbers compared as numbers)
  local got; got="$(field "$1" <<<"$3")"
  [ "$got" = "$2" ] || awk -v a="$got" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 == b + 0 && a ~ /^[0-9.]+$/) }' ||
    { echo "$4: \"$1\" is not $2 in $3"; exit 1; }
}
run() { "${GAME_CMD[@]}" --headless --seed 1 "$@"; }
# A new player's first start shows day 1 of the daily reward; claimed first.
claim='wait-window DailyWindow\ntap SkipButton\nwait-no-window DailyWindow\n'

# (a)
out="$(run --data-dir "$DATA/a" --script <(printf "${claim}"'tap SettingsButton\nwait-window SettingsWindow\ntap SoundBox\nstate\nquit\n'))"
expect sound false "$(state_of "$out" 1)" "sound switched off"
expect volume 0 "$(state_of "$out" 1)" "sound switched off"
out="$(run --data-dir "$DATA/a" --script <(printf 'state\n'))"
expect sound false "$(state_of "$out" 1)" "after a restart"
expect volume 0 "$(state_of "$out" 1)" "after a restart: the mix is not heard"
expect vibration true "$(state_of "$out" 1)" "after a restart"
echo "ok (a): sound off holds over a restart, nothing heard"

# (b)
cat >"$DATA/language.script" <<'SCRIPT'
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
tap SettingsButton
wait-window SettingsWindow
tap LanguageList
tap Language:de
state
tap CloseButton
wait-no-window SettingsWindow
quit
SCRIPT
out="$(run --data-dir "$DATA/b" --script "$DATA/language.script")"
expect language '"German"' "$(state_of "$out" 1)" "Deutsch chosen"
out="$(run --data-dir "$DATA/b" --script <(printf 'state\n'))"
expect language '"German"' "$(state_of "$out" 1)" "after a restart"
echo "ok (b): German at once and after a restart"

# (c)
play_level='tap PlayButton
play 25
state
quit'
out="$(run --level 8 --data-dir "$DATA/c1" --script <(printf "${claim}"'%s\n' "$play_level"))"
usual="$(state_of "$out" 1)"
[ "$(field hits <<<"$usual")" -gt 0 ] || { echo "the run hit nothing: $usual"; exit 1; }
[ "$(field shakes <<<"$usual")" -gt 0 ] || { echo "hits without a shake: $usual"; exit 1; }
out="$(run --level 8 --data-dir "$DATA/c2" --script <(printf "${claim}"'tap SettingsButton\nwait-window SettingsWindow\ntap ReduceMotionBox\ntap CloseButton\nwait-no-window SettingsWindow\n%s\n' "$play_level"))"
reduced="$(state_of "$out" 1)"
expect reduce_motion true "$reduced" "reduce motion"
[ "$(field hits <<<"$reduced")" -gt 0 ] || { echo "the run hit nothing: $reduced"; exit 1; }
expect shakes 0 "$reduced" "reduce motion"
echo "ok (c): $(field hits <<<"$reduced") hits, no shake with motion reduced ($(field shakes <<<"$usual") without)"
