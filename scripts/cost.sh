#!/usr/bin/env bash
# What the running game costs: starts the real program inside a virtual X
# server with fresh settings and data folders, takes it to the title, a busy
# board and a dialog, and prints for each screen the processor time it took
# (task clock over $COST_SECONDS, default 20 s, as a share of one core), the
# frames it presented a second, and the program's peak resident memory,
# each beside its goal.  Exits non-zero when a goal is missed.
#
# The board is reached the developer's way: a build without data containers
# (BAKEWHIRL_USE_DATA_PACKS=OFF) reads the plain configuration files, whose
# MainConfig/debug_level.xml starts a day of the career as soon as the title
# is over.  The program runs from a scratch folder holding a copy of it, the
# packed pictures and sounds, and the configuration folders.
#   run 1 (no debug start): the title from the window's first frame (the
#     loading bar and its fade), then what follows it.
#   run 2 (debug start: level 3, day 7): the board once its customers are
#     in, then the pause's options dialog opened with Escape over it.
# Presents are counted by user-space probes (perf) on SDL_RenderPresent (a
# 3D display, through the window's renderer) and on
# SDL_UpdateWindowSurfaceRects (2D, through the window's pixels); where
# probes cannot be placed, presents are not counted and not judged.
# Pictures of the board and the dialog as measured go to $COST_DIR (default
# $BUILD_DIR/cost), to see that the screens were the ones meant.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-cost}
SECONDS_MEASURED=${COST_SECONDS:-20}
COST_DIR=${COST_DIR:-$PWD/$BUILD_DIR/cost}

# Goals.
BOARD_CPU_MAX=35      # % of one core, a busy board
STILL_CPU_MAX=5       # % of one core, a dialog or a waiting screen
BOARD_PRESENTS_MIN=90 # a second: the full update rate is 100
PEAK_RSS_MAX_MB=180   # through title and board

if [ "${1:-}" != "--inside" ]; then
  for tool in perf xvfb-run xdotool xwininfo xwd; do
    command -v "$tool" >/dev/null || { echo "cost: $tool is missing (bash scripts/deps.sh)" >&2; exit 2; }
  done
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAKEWHIRL_USE_DATA_PACKS=OFF \
      -DBAKEWHIRL_TESTS=OFF -DBAKEWHIRL_BENCH=OFF >/dev/null
  fi
  if ! grep -q '^BAKEWHIRL_USE_DATA_PACKS:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt"; then
    echo "cost: $BUILD_DIR is not a build without data containers (BAKEWHIRL_USE_DATA_PACKS=OFF)" >&2
    exit 2
  fi
  cmake --build "$BUILD_DIR" -j"${COST_JOBS:-4}" --target bakewhirl vlmsvc content >/dev/null
  export COST_DIR BUILD_DIR COST_SECONDS=$SECONDS_MEASURED
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside
fi

# --- inside the X server ------------------------------------------------------
mkdir -p "$COST_DIR"
work=$(mktemp -d)
probe=""
game=""
cleanup() {
  if [ -n "$game" ]; then kill -KILL "$game" 2>/dev/null || true; fi
  if [ -n "$probe" ]; then
    perf probe -q -d "probe_libSDL2:$probe" 2>/dev/null || true
    perf probe -q -d "probe_libSDL2:${probe}_pixels" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The program's folder: a copy of the program (it runs from its own folder),
# what the build puts beside it, the packed pictures, the configuration
# folders and the songs.
lay_out() {
  local dir=$1 debug=$2
  mkdir -p "$dir/data" "$dir/MainConfig"
  cp "$BUILD_DIR/bakewhirl" "$dir/"
  # What the build puts beside the program: the 3D test's card lists and the
  # online services' library.
  for file in vhw.dat vhwb.dat libvlmsvc.so; do ln -s "$PWD/$BUILD_DIR/$file" "$dir/$file"; done
  ln -s "$PWD/$BUILD_DIR/data/images.dat" "$dir/data/images.dat"
  for entry in content/config/*/; do
    name=$(basename "$entry")
    [ "$name" = MainConfig ] || ln -s "$PWD/$entry" "$dir/$name"
  done
  for file in content/config/MainConfig/*; do
    [ "$(basename "$file")" = debug_level.xml ] || ln -s "$PWD/$file" "$dir/MainConfig/"
  done
  ln -s "$PWD/content/music/music" "$dir/music"
  if [ -n "$debug" ]; then
    printf '<?xml version="1.0"?>\n<DebugLevel>\n  <Level %s tutorial="-1"/>\n</DebugLevel>\n' "$debug" \
      >"$dir/MainConfig/debug_level.xml"
  fi
}

# Starts the program in its folder with fresh user folders; sets game and
# window.
start() {
  local dir=$1
  mkdir -p "$dir/home" "$dir/config" "$dir/share"
  (cd "$dir" && HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/share" \
    SDL_AUDIODRIVER=dummy BAKEWHIRL_MEMORY_REPORT=1 exec ./bakewhirl) >"$dir/out.log" 2>&1 &
  game=$!
  window=""
  for _ in $(seq 1 3000); do  # up to a minute on a loaded machine
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Bakewhirl"/ && / 800x600/ {print $1; exit}')
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.02
  done
  if [ -z "$window" ]; then
    echo "cost: the game's window never appeared" >&2
    cat "$dir/out.log" >&2
    exit 1
  fi
}

stop() {
  kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
}

# The presents probes, made once for the run under names of their own.
sdl=$(ldd "$BUILD_DIR/bakewhirl" | awk '/libSDL2/ {print $3; exit}')
name="cost_present_$$"
if [ -n "$sdl" ] && perf probe -q -x "$sdl" -a "$name=SDL_RenderPresent" 2>/dev/null; then
  probe=$name
  if ! perf probe -q -x "$sdl" -a "${name}_pixels=SDL_UpdateWindowSurfaceRects" 2>/dev/null; then
    perf probe -q -d "probe_libSDL2:$probe" 2>/dev/null || true
    probe=""
  fi
fi
if [ -z "$probe" ]; then
  echo "cost: no probes on SDL's presents here: presents are not counted" >&2
fi

status=0
# measure LABEL CPU_GOAL PRESENTS_GOAL: the task clock and presents of the
# running program over the measured seconds; a goal of "-" is not judged.
measure() {
  local label=$1 cpuGoal=$2 presentsGoal=$3 events=task-clock stats cpu presents
  [ -n "$probe" ] && events="$events,probe_libSDL2:$probe,probe_libSDL2:${probe}_pixels"
  stats=$(perf stat -x, -e "$events" -p "$game" -- sleep "$COST_SECONDS" 2>&1 >/dev/null)
  cpu=$(awk -F, -v s="$COST_SECONDS" '$3 ~ /^task-clock/ {printf "%.1f", $1 / (s * 10)}' <<<"$stats")
  presents=$(awk -F, -v s="$COST_SECONDS" '$3 ~ /cost_present/ {n += $1; seen = 1} END {if (seen) printf "%.1f", n / s}' <<<"$stats")
  if [ -z "$cpu" ]; then
    echo "cost: perf stat measured nothing for $label: $stats" >&2
    status=1
    return
  fi
  local cpuVerdict="" presentsVerdict=""
  if [ "$cpuGoal" != - ]; then
    if awk -v v="$cpu" -v g="$cpuGoal" 'BEGIN {exit !(v <= g)}'; then cpuVerdict="ok"; else cpuVerdict="MISSED"; status=1; fi
    cpuVerdict="(goal <= $cpuGoal %) $cpuVerdict"
  fi
  if [ -z "$presents" ]; then
    presents="-"
  elif [ "$presentsGoal" != - ]; then
    if awk -v v="$presents" -v g="$presentsGoal" 'BEGIN {exit !(v >= g)}'; then presentsVerdict="ok"; else presentsVerdict="MISSED"; status=1; fi
    presentsVerdict="(goal >= $presentsGoal) $presentsVerdict"
  fi
  printf '%-34s cpu %6s %% of a core %-22s presents %6s /s %s\n' "$label" "$cpu" "$cpuVerdict" "$presents" \
    "$presentsVerdict"
}

# Where the resident memory of the running program is, from its mappings:
# the heap and anonymous memory (decoded pictures, fonts, sounds), thread
# stacks, the program and its libraries, and the number of threads.
memory_map() {
  python3 - "$game" <<'PY'
import re, sys
pid = sys.argv[1]
kinds = {}
libs = {}
name = ""
stacks = 0
for line in open(f"/proc/{pid}/smaps"):
    head = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
    if head:
        name = head.group(1)
        continue
    if line.startswith("Rss:"):
        kb = int(line.split()[1])
        if name == "[heap]":
            kind = "heap (main arena)"
        elif name == "":
            kind = "anonymous (large blocks, other arenas, stacks)"
        elif name.startswith("[stack"):
            kind = "main stack"
        elif ".so" in name or name.endswith("bakewhirl"):
            kind = "program and libraries"
            libs[name.split("/")[-1]] = libs.get(name.split("/")[-1], 0) + kb
        else:
            kind = "other mappings (" + name.split("/")[-1] + ")"
        kinds[kind] = kinds.get(kind, 0) + kb
import collections, os
names = collections.Counter(open(f"/proc/{pid}/task/{t}/comm").read().strip() for t in os.listdir(f"/proc/{pid}/task"))
for kind, kb in sorted(kinds.items(), key=lambda kv: -kv[1]):
    if kb >= 1024:
        print(f"    {kb / 1024:7.1f} MB  {kind}")
    if kind == "program and libraries":
        top = sorted(libs.items(), key=lambda kv: -kv[1])[:5]
        print("               the most: " + ", ".join(f"{n} {v / 1024:.1f}" for n, v in top))
print(f"    {sum(names.values())} threads: " + ", ".join(f"{n} x{c}" if c > 1 else n for n, c in sorted(names.items())))
PY
}

# What the loaded resources take, as the resource manager last wrote it
# (each group loaded or freed writes a line), then the whole program's
# resident memory by kind from smaps_rollup, and the threads' stacks.
resources_now() {
  local dir=$1 line
  line=$(grep '^resources: ' "$dir/out.log" | tail -n 1 || true)
  [ -n "$line" ] || line="resources: no report in the output"
  echo "    $line"
  python3 - "$game" <<'PY'
import os, re, sys
pid = sys.argv[1]
rollup = {}
for line in open(f"/proc/{pid}/smaps_rollup"):
    m = re.match(r"^(\w+):\s+(\d+) kB", line)
    if m:
        rollup[m.group(1)] = int(m.group(2))
# Thread stacks: the mapping each thread's stack pointer is in (from
# /proc/PID/task/TID/syscall), resident part only.
maps = []
current = None
for line in open(f"/proc/{pid}/smaps"):
    head = re.match(r"^([0-9a-f]+)-([0-9a-f]+) ", line)
    if head:
        current = [int(head.group(1), 16), int(head.group(2), 16), 0]
        maps.append(current)
    elif line.startswith("Rss:") and current:
        current[2] = int(line.split()[1])
stacks = {}
tids = os.listdir(f"/proc/{pid}/task")
for tid in tids:
    try:
        fields = open(f"/proc/{pid}/task/{tid}/syscall").read().split()
        sp = int(fields[-2], 16) if len(fields) >= 3 else None
    except (OSError, ValueError):
        sp = None
    for start, end, rss in maps:
        if sp is not None and start <= sp < end:
            stacks[start] = rss
mb = lambda kb: f"{kb / 1024:.1f} MB"
rss, anon, shmem = rollup.get("Rss", 0), rollup.get("Anonymous", 0), rollup.get("Shmem", 0)
print(f"    resident {mb(rss)}: anonymous {mb(anon)}, files (program, libraries, fonts) {mb(rss - anon - shmem)}, "
      f"shared memory {mb(shmem)}; thread stacks {mb(sum(stacks.values()))} "
      f"({len(stacks)} of {len(tids)} threads seen)")
PY
}

peak_mb() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$game/status"; }
# The game's window as it is now: a first run goes full screen after the
# title, in a window of its own.
find_window() {
  local found
  found=$(xwininfo -root -tree 2>/dev/null | awk '/"Bakewhirl"/ {print $1; exit}')
  [ -n "$found" ] && window=$found
  return 0
}
grab() { xwd -id "$window" -silent >"$COST_DIR/$1.xwd" 2>/dev/null && convert "$COST_DIR/$1.xwd" "$COST_DIR/$1.png" 2>/dev/null && rm -f "$COST_DIR/$1.xwd" || true; }

echo "cost: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $COST_SECONDS s a screen"
peak=0
note_peak() {
  local mb
  mb=$(peak_mb)
  peak=$(awk -v a="$peak" -v b="$mb" 'BEGIN {print (b > a) ? b : a}')
}

# Run 1: the title, then what follows it.
lay_out "$work/title" ""
start "$work/title"
xdotool windowfocus "$window" 2>/dev/null || true
measure "title (loading, fade)" - -
note_peak
measure "after the title (still)" "$STILL_CPU_MAX" -
note_peak
echo "  resident after the title, by mapping:"
memory_map
resources_now "$work/title"
stop

# Run 2: a busy board, then a dialog over it.
lay_out "$work/board" 'level="2" sublevel="6"'
start "$work/board"
# The window is given the focus, as a player's click gives it: a game
# without it stands still.  Once the title is over the full-screen window
# gets it again, and the customers have time to come in.
sleep 12
find_window
xdotool windowfocus "$window" 2>/dev/null || true
sleep "${COST_SETTLE:-40}"
find_window
grab board
measure "busy board (level 3, day 7)" "$BOARD_CPU_MAX" "$BOARD_PRESENTS_MIN"
note_peak
echo "  resident on the board, by mapping:"
memory_map
resources_now "$work/board"
xdotool windowfocus "$window" key Escape
sleep 2
grab dialog
measure "dialog over the board (still)" "$STILL_CPU_MAX" -
note_peak
stop

if awk -v v="$peak" -v g="$PEAK_RSS_MAX_MB" 'BEGIN {exit !(v <= g)}'; then verdict=ok; else verdict=MISSED; status=1; fi
printf '%-34s %s MB (goal <= %s MB) %s\n' "peak resident memory" "$peak" "$PEAK_RSS_MAX_MB" "$verdict"
echo "cost: pictures of the board and the dialog in $COST_DIR"
exit $status
