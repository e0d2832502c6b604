#!/usr/bin/env bash
# The till's "ka-ching" when a customer pays (SOUND_CASH): a soft drawer
# rattle, then two bright bell notes (G6, then C7), each a sine with its
# octave and twelfth ringing out.  sox mixes it; the sound kit
# (content/soundkit.py) fades, levels and encodes it like every effect.
# Needs sox, awk, python3 and vorbis-tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=44100
sox() { command sox -R "$@"; }   # repeatable noise and dither

# drawer rattle: short band-passed noise that fades out
sox -n -r $rate -c 1 -b 16 "$tmp/rattle.wav" synth 0.09 brownnoise band 2200 1500 \
    fade q 0.01 0.09 0.07 gain -14

# one bell: the note, its octave and its twelfth, ringing out
bell() {  # out, start delay, frequency, length
  local out=$1 delay=$2 f=$3 len=$4
  local k
  for k in 1 2 3; do
    # upper partials quieter and shorter, as a struck bell's are
    sox -n -r $rate -c 1 -b 16 "$tmp/p$k.wav" synth "$len" sine "$(awk "BEGIN{print $f*$k}")" \
        fade l 0.008 "$len" "$(awk "BEGIN{print $len*(1.0-0.15*$k)}")" gain "$(( (1 - k) * 8 - 2 ))"
  done
  sox -m "$tmp/p1.wav" "$tmp/p2.wav" "$tmp/p3.wav" "$out" pad "$delay"
}
bell "$tmp/bell1.wav" 0.05 1568 0.35
bell "$tmp/bell2.wav" 0.13 2093 0.62

sox -m -v 0.5 "$tmp/rattle.wav" -v 0.4 "$tmp/bell1.wav" -v 0.45 "$tmp/bell2.wav" "$tmp/mix.wav"
sox "$tmp/mix.wav" -r $rate -c 1 -b 16 "$tmp/cash.wav" highpass 120 gain -n -1
python3 "$here/../../soundkit.py" effect "$tmp/cash.wav" "$here/cash.ogg"
sox "$here/cash.ogg" -n stat 2>&1 | grep -E "Length|Maximum amplitude" || true

# the resource row the lead merges into content/resources.tsv
printf '# id\tgroup\tfile\trows\tcols\tflags\nSOUND_CASH\tGame\tsounds/cash.ogg\t1\t1\t-\n' \
    > "$here/resources-rows.tsv"
