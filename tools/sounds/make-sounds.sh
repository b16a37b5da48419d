#!/bin/sh
# Makes the interface's sounds in modules/media from nothing but sox (with its mp3 format):
#   00.mp3  a short, quiet background loop (starts and ends silent, so it repeats cleanly)
#   01.wav  the start chime
#   02.wav  click of the top menu and the function pages
#   03.wav  click of the logo
#   04.wav  click of switches, radio buttons and check boxes
# Usage: tools/sounds/make-sounds.sh [output folder]   (default: modules/media)
set -eu
out=${1:-"$(dirname "$0")/../../modules/media"}
mkdir -p "$out"
# Repeatable and undithered: running the script again gives the same files.
sox="sox -R -D -V1"
mono="-r 22050 -b 16 -c 1"

# A soft A major pad, one voice per channel mixed to one, with a slow swell.
$sox -r 22050 -c 4 -n $mono -t wav - synth 8 sine 220 sine 277.18 sine 329.63 sine 440 remix - \
  tremolo 0.25 30 fade h 1.5 8 2 gain -n -26 \
  | $sox -t wav - -C 32 "$out/00.mp3"

# A rising plucked E major triad.
# (pluck needs 44.1 kHz; the result is resampled.)
$sox -r 44100 -c 3 -n $mono "$out/01.wav" synth 1.0 pluck 659.25 pluck 830.61 pluck 987.77 \
  delay 0 0.09 0.18 remix - fade 0 1.18 0.6 gain -n -8 rate 22050
# Short ticks of different pitch and colour.
$sox -n $mono "$out/02.wav" synth 0.035 sine 1800 fade q 0.002 0.035 0.03 gain -n -12
$sox -n $mono "$out/03.wav" synth 0.05 sine 1200 fade q 0.002 0.05 0.045 gain -n -12
$sox -n $mono "$out/04.wav" synth 0.025 square 2600 fade q 0.001 0.025 0.022 gain -n -18
