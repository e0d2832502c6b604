#!/usr/bin/env bash
# Re-records the end-to-end demos in tests/e2e/ and everything beside them.
#
# Each demo is the real program started with "-record" in a virtual X server
# with a window manager, from fresh settings and data folders, driven by
# synthesised mouse and keyboard input.  The input waits for the screens
# through the program's screen trace (BAKEWHIRL_SCREEN_TRACE), so it does
# not depend on how fast the machine is.  Then the demo is played back,
# fast-forwarded, from fresh folders again: the played trace must equal the
# recorded one (else the replay is not the same run and the script fails),
# and it is kept as NAME.trace; the frames at the updates in NAME.frames
# (a second into the menu, the map, the shop and a board, and a minute into
# the board) are kept as the reference pictures NAME/frame<update>.png.
#
#   bash scripts/record-demos.sh            # every demo
#   bash scripts/record-demos.sh first-day  # only those named
#
# BUILD_DIR (default build) is where the program is built first.  With the
# program built, the two demos take about 2 minutes on an idle machine
# (recording runs in real time), up to 4 on a busy one.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build}
OUT=$ROOT/tests/e2e
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "record-demos: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target bakewhirl demo_driver content vlmsvc datapack >/dev/null
PROGRAM=$ROOT/$BUILD_DIR/bakewhirl

WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
GAME_PID=""
TRACE=""
stop_pid() { if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; fi; }
cleanup() {
  stop_pid "$GAME_PID"
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "record-demos: $*" >&2
  [ -f "$TRACE" ] && { echo "--- trace so far:" >&2; cat "$TRACE" >&2; }
  exit 1
}

# A virtual X server of 800 x 600 (the game's own size, so full screen is
# not scaled) with a window manager.
start_x() {
  local fd_file=$WORK/display
  Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || fail "the virtual X server did not start"
  export DISPLAY=:$(head -n1 "$fd_file")
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  sleep 0.5
}

# Fresh settings and data folders for one run.
fresh_folders() {
  rm -rf "$WORK/home"
  mkdir -p "$WORK/home/config" "$WORK/home/data"
  export XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data
}

# --- the input ----------------------------------------------------------------
SEEN=0  # trace lines already waited for

# screen_seen NAME: whether a trace line after the ones already seen names
# the screen; it and the lines before it count as seen then.
screen_seen() {
  [ -f "$TRACE" ] || return 1
  local n
  n=$(tail -n +"$((SEEN + 1))" "$TRACE" | grep -n ": $1\$" | head -n1 | cut -d: -f1 || true)
  [ -n "$n" ] || return 1
  SEEN=$((SEEN + n))
}

# wait_screen NAME [SECONDS]: until the trace names the screen; then its
# opening fade is given time to end.
wait_screen() {
  local name=$1 limit=${2:-60} start=$SECONDS
  until screen_seen "$name"; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended while waiting for $name"
    [ $((SECONDS - start)) -lt "$limit" ] || fail "no $name within $limit s"
    sleep 0.1
  done
  sleep "${SETTLE:-1.5}"
}

# click_until NAME X Y: clicks until the trace names the screen (a click
# that came while a fade blocked the mouse is lost, so it is made again).
click_until() {
  local name=$1 x=$2 y=$3 tries
  for tries in 1 2 3 4 5 6; do
    click "$x" "$y"
    for _ in $(seq 40); do
      if screen_seen "$name"; then
        sleep "${SETTLE:-1.5}"
        return
      fi
      kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended while waiting for $name"
      sleep 0.1
    done
  done
  fail "no $name after $tries clicks at $x,$y"
}

window() { xdotool search --sync --onlyvisible --pid "$GAME_PID" --name '^Bakewhirl$' 2>/dev/null | tail -n1; }

# click X Y: a left click at the game's coordinates.
click() {
  local w
  w=$(window)
  xdotool mousemove --window "$w" "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}

type_text() {
  xdotool type --delay 120 "$1"
  sleep 0.2
}

key() {
  xdotool key "$1"
  sleep 0.3
}

# record NAME STEPS-FUNCTION: records the demo NAME.dmo.
record() {
  local name=$1 steps=$2
  fresh_folders
  TRACE=$WORK/record-$name.trace
  rm -f "$TRACE"
  SEEN=0
  local program=("$PROGRAM")
  [ "$steps" != driven ] || program=("${DRIVER[@]}")
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BAKEWHIRL_SCREEN_TRACE=$TRACE \
    "${program[@]}" -record "-demofile=$WORK/$name.dmo" &
  GAME_PID=$!
  local limit=600
  if [ "$steps" = driven ]; then
    limit=$((DRIVEN_MINUTES * 600))
  else
    "$steps"
  fi
  for _ in $(seq "$limit"); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  local code=0
  wait "$GAME_PID" || code=$?
  GAME_PID=""
  [ "$code" -eq 0 ] || fail "the recorded run of $name ended with $code"
  [ -s "$WORK/$name.dmo" ] || fail "no demo written for $name"
  players_document "$WORK/$name.players.xml"
}

# players_document FILE: the players document the run left in the data folder.
players_document() {
  rm -rf "$WORK/players"
  "$ROOT/$BUILD_DIR/datapack" extract "$XDG_DATA_HOME/Redavad Eziva/Bakewhirl/players.sav" "$WORK/players" >/dev/null ||
    fail "no players file"
  cp "$WORK/players/saved/playerslots.xml" "$1"
}

# play NAME TRACE FRAME-FOLDER [UPDATES...]: plays the recorded demo
# fast-forwarded from fresh folders; the exit code.
play() {
  local name=$1 trace=$2 frames=$3
  shift 3
  fresh_folders
  rm -f "$trace"
  mkdir -p "$frames"
  local args=() code=0
  for update in "$@"; do args+=("-frameat=$update"); done
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy BAKEWHIRL_SCREEN_TRACE=$trace \
    "$PROGRAM" -play -fastforward "-demofile=$WORK/$name.dmo" "-framefolder=$frames" "${args[@]}" || code=$?
  return "$code"
}

# The frames kept: a second after the first menu, map, shop and board of the
# trace opened (when that screen stays that long).
choose_frames() {
  awk -F'[ :]+' '
    { update[NR] = $2; name[NR] = $3 }
    END {
      for (i = 1; i <= NR; i++) {
        if (name[i] !~ /^(MainMenuScreen|MapScreen|ShopScreen|LevelBoard|TutorialBoard)$/ || taken[name[i]]) continue
        at = update[i] + 100 + update[i] % 2  # a played demo draws at even updates
        if (i < NR && at >= update[i + 1]) continue
        taken[name[i]] = 1
        print at
        # A day on the board is also kept a minute in, busy.
        busy = at + 6000
        if (name[i] == "LevelBoard" && (i == NR || busy < update[i + 1])) print busy
      }
    }' "$1"
}

finish() {
  local name=$1
  local recorded=$WORK/record-$name.trace
  choose_frames "$recorded" >"$WORK/$name.frames"
  # shellcheck disable=SC2046
  play "$name" "$WORK/play-$name.trace" "$WORK/frames-$name" $(cat "$WORK/$name.frames") ||
    fail "the played $name ended with $?"
  if ! cmp -s "$recorded" "$WORK/play-$name.trace"; then
    diff "$recorded" "$WORK/play-$name.trace" >&2 || true
    fail "the played $name went another way than the recorded run"
  fi
  players_document "$WORK/play-$name.players.xml"
  cmp -s "$WORK/$name.players.xml" "$WORK/play-$name.players.xml" ||
    fail "the played $name left another players file than the recorded run"
  rm -rf "${OUT:?}/$name"
  mkdir -p "$OUT/$name"
  cp "$WORK/$name.dmo" "$OUT/$name.dmo"
  cp "$recorded" "$OUT/$name.trace"
  cp "$WORK/$name.frames" "$OUT/$name.frames"
  cp "$WORK/$name.players.xml" "$OUT/$name.players.xml"
  while read -r update; do
    [ -f "$WORK/frames-$name/frame$update.png" ] || fail "frame $update of $name was not saved"
    cp "$WORK/frames-$name/frame$update.png" "$OUT/$name/"
  done <"$WORK/$name.frames"
  echo "record-demos: $name: $(wc -l <"$recorded") screens, frames at $(tr '\n' ' ' <"$WORK/$name.frames")"
}

# --- the demos ----------------------------------------------------------------
# The steps click at the game's coordinates (800 x 600).

# The first run's screens up to the main menu: the title ends by itself,
# the name prompt takes "Posy".
first_run_to_menu() {
  wait_screen MainMenuScreen 120
  wait_screen PlayerNameDialog
  click 400 292
  type_text Posy
  click_until MainMenuScreen 400 357  # Ok
}

# A new career up to the first customer of the tutorial, then the window is
# closed.
steps_first_day() {
  first_run_to_menu
  click 185 233  # Play
  sleep 1.5
  click_until ComicsScreen 185 288  # New Game
  for _ in 1 2; do
    click 400 300  # the next page
    sleep 1.5
  done
  click_until MapScreen 400 300  # after the last page, the map
  click_until TutorialBoard 675 451  # Start the Day
  click 660 490  # the first customer takes the menu
  sleep 2
  key alt+F4
}

# From the menu to the high scores and back, then the menu's own quit.
steps_scores_and_quit() {
  first_run_to_menu
  click_until HighScoreScreen 185 288
  click_until MainMenuScreen 710 494  # Back
  click 185 457  # Quit
  sleep 1.5
  click 185 317  # Yes, Quit
}

# The board played: the career player of the scripted-career test at the
# mouse (tests/e2e/fixture/DemoDriver.cpp) with the name Posy wins the first
# two days (the tutorial, the shop's slides, a purchase), stores the career
# in the first slot from the second day's results panel, begins the third
# day, leaves it for the main menu and quits there.  It runs by itself, in
# real time: about ten minutes.
DRIVER=("$ROOT/$BUILD_DIR/demo_driver" Posy 0 2)
DRIVEN_MINUTES=20
DRIVEN=(two-days)

DEMOS=(first-day scores-and-quit "${DRIVEN[@]}")

start_x
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=("${DEMOS[@]}")
for name in "${wanted[@]}"; do
  started=$SECONDS
  steps="steps_${name//-/_}"
  for driven in "${DRIVEN[@]}"; do [ "$name" != "$driven" ] || steps=driven; done
  record "$name" "$steps"
  finish "$name"
  echo "record-demos: $name took $((SECONDS - started)) s"
done
