#!/usr/bin/env bash
# The market end to end, as a player goes through it: win three levels for the
# coins, open the market from the main window, tap the red cart twice, confirm,
# and the coins drop by exactly its price while the skin is owned and worn;
# close, play a level pushing the red cart (a screenshot of the run), and a
# restart on the same data still has it owned and worn. Then a purchase with
# the process killed right after it: the next start still owns what was bought
# and holds the coins as they were after the purchase.
set -euo pipefail
GAME="$1"
. "$(dirname "${BASH_SOURCE[0]}")/game_process.sh"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
win_level='tap PlayButton
play
wait-window WinWindow
tap SkipButton
wait-window MainWindow'
cat >"$DATA/buy.script" <<SCRIPT
# a new player's first start: day 1 of the daily reward, claimed
wait-window DailyWindow
tap SkipButton
wait-no-window DailyWindow
$win_level
$win_level
$win_level
state
tap ShopButton
wait-window MarketUI
tap Tab2
tap Tab1
tap Offer:classic_red
tap Offer:classic_red
wait-window ConfirmationWindow
expect-window MarketUI
tap BuyButton
wait 1
expect-no-window ConfirmationWindow
state
tap CloseButton
wait 1
expect-no-window MarketUI
tap PlayButton
wait 3
screenshot $DATA/run.png
play
wait-window WinWindow
quit
SCRIPT
out="$("${GAME_CMD[@]}" --headless --render --seed 1 --data-dir "$DATA/d" --script "$DATA/buy.script")"
field() { sed -nE "s/.*\"$1\":([0-9]+).*/\1/p"; }
before="$(grep '^state ' <<<"$out" | sed -n 1p)"
after="$(grep '^state ' <<<"$out" | sed -n 2p)"
[ -n "$after" ] || { echo "expected two state lines: $out"; exit 1; }
price=150
[ "$(field coins <<<"$before")" -ge "$price" ] || { echo "not enough coins after three wins: $before"; exit 1; }
[ $(( $(field coins <<<"$before") - $(field coins <<<"$after") )) -eq "$price" ] || { echo "the coins did not drop by $price: $before / $after"; exit 1; }
grep -q '"owned":\["@skins/classic_red"\]' <<<"$after" || { echo "not owned: $after"; exit 1; }
grep -q '"worn":\["@skins/classic_red"\]' <<<"$after" || { echo "not worn: $after"; exit 1; }
[ -s "$DATA/run.png" ] || { echo "no screenshot of the run"; exit 1; }
[ -n "${MARKET_SHOTS:-}" ] && cp "$DATA/run.png" "$MARKET_SHOTS/run_with_skin.png"
# A new process on the same data: still owned and worn.
again="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/d" --script <(printf 'state\n'))"
grep -q '"owned":\["@skins/classic_red"\]' <<<"$again" || { echo "not owned after a restart: $again"; exit 1; }
grep -q '"worn":\["@skins/classic_red"\]' <<<"$again" || { echo "not worn after a restart: $again"; exit 1; }

# Killed right after a purchase: the next start has it.
cat >"$DATA/kill.script" <<SCRIPT
$win_level
$win_level
tap ShopButton
wait-window MarketUI
tap Tab2
tap Offer:key_1
tap Offer:key_1
wait-window ConfirmationWindow
tap BuyButton
state
wait 120
SCRIPT
"${GAME_CMD[@]}" --headless --seed 2 --data-dir "$DATA/d" --script "$DATA/kill.script" >"$DATA/kill.out" 2>"$DATA/kill.err" &
pid=$!
for _ in $(seq 1 1200); do
  grep -q '^state ' "$DATA/kill.out" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -KILL "$pid" 2>/dev/null || { echo "the game ended before the kill: $(tail -3 "$DATA/kill.err")"; exit 1; }
wait "$pid" 2>/dev/null || true
bought="$(grep '^state ' "$DATA/kill.out" || true)"
[ -n "$bought" ] || { echo "no purchase before the kill: $(tail -3 "$DATA/kill.err")"; exit 1; }
[ "$(field keys <<<"$bought")" -eq 1 ] || { echo "the key pack was not bought: $bought"; exit 1; }
restarted="$("${GAME_CMD[@]}" --headless --data-dir "$DATA/d" --script <(printf 'state\n'))"
for f in coins keys; do
  [ "$(field $f <<<"$restarted")" -eq "$(field $f <<<"$bought")" ] || { echo "$f after the kill differ: $bought / $restarted"; exit 1; }
done
echo "ok: bought for $price, worn in the run, kept over a restart and over a kill"
