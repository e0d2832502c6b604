#!/usr/bin/env bash
# Inside the X server of scripts/shots.sh: starts the program, grabs its
# window as fast as xwd allows for a few seconds, then ends the program.
# Grabs are numbered XWD files in the folder given.
set -euo pipefail
program=$1
out=$2
"$program" &
pid=$!
window=""
for _ in $(seq 1 200); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Bakewhirl"/ && / 800x600/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.02
done
if [ -z "$window" ]; then
  kill "$pid" 2>/dev/null || true
  echo "shots: the game's window never appeared" >&2
  exit 1
fi
n=0
end=$((SECONDS + ${SHOTS_SECONDS:-6}))
while [ $SECONDS -lt $end ] && kill -0 "$pid" 2>/dev/null; do
  xwd -id "$window" -silent >"$out/$(printf %05d $n).xwd" 2>/dev/null || true
  n=$((n + 1))
done
# Killed outright: an orderly close could wait on a question box that
# nobody answers here.
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "shots: $n grabs"
