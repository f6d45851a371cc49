#!/bin/sh
# Encodes a song's rendition (a 32-byte header, then 16-bit little-endian samples) as MP3 for the
# page: encode_song.sh RENDITION OUT.mp3. The header gives the rate (bytes 16-19) and the number
# of channels (bytes 20-21).
set -eu
in=$1
out=$2
rate=$(od -An -tu4 -j16 -N4 "$in" | tr -d ' ')
channels=$(od -An -tu2 -j20 -N2 "$in" | tr -d ' ')
mode=m
[ "$channels" = 2 ] && mode=j
khz=$(awk "BEGIN { print $rate / 1000 }")
tail -c +33 "$in" | lame --quiet -r -s "$khz" --bitwidth 16 --little-endian -m "$mode" -V 4 - "$out"
