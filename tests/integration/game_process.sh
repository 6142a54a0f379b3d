# Sourced by the integration scripts after GAME is set. Under scripts/asan-run
# the sanitizer runtime (and the preloaded GL driver) is meant for the game,
# not for the shell's own tools: coreutils such as mktemp leak by design and
# would end with the leak checker's status. The preload list is kept for the
# game only; "${GAME_CMD[@]}" runs the game (env execs it, so a background
# run's $! is the game's own process id).
GAME_CMD=("$GAME")
if [ -n "${LD_PRELOAD:-}" ]; then
  GAME_CMD=(env "LD_PRELOAD=$LD_PRELOAD" "$GAME")
  unset LD_PRELOAD
fi
# A cross build's tests run its programs under the emulator CTest names
# (TROLLEON_EMULATOR, e.g. qemu-aarch64 with the arm64 library path):
# "${EMULATOR[@]}" goes in front of every program of the build. qemu runs the
# program in its own process, so $! and signals still reach the game.
EMULATOR=()
if [ -n "${TROLLEON_EMULATOR:-}" ]; then
  read -ra EMULATOR <<<"$TROLLEON_EMULATOR"
  GAME_CMD=("${EMULATOR[@]}" "${GAME_CMD[@]}")
fi
