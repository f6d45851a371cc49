#!/bin/bash
# The include rules of the source folders, as the table below gives them:
# - toolkit/ and settings/ include nothing else of the project; art/ (which holds the colour
#   vocabulary the board's rules read back, art/colours.h) includes only toolkit/;
# - the six game folders (game, board, levels, scores, windows, media) include toolkit/,
#   settings/ and art/; board, levels, scores and media hold handlers of the game window and
#   include game/ and one another, while windows/ (the secondary windows) sees none of them
#   but the helpers that start companion programs, game/companions.h: the game window knows its
#   secondary windows, never the other way round;
# - audio/ includes nothing else of the project; desktop/ includes all of the above and, of
#   audio/, only its seam header audio/audio_module.h;
# - web/ (the browser front end) includes toolkit/, settings/, art/ and the six game folders,
#   and nothing of desktop/ or audio/;
# - no folder of the table but web/ includes anything of web/;
# - no folder of the table but desktop/ and audio/ includes a Qt, X11, xcb, libpulse or
#   FluidSynth header.
# Only the quoted (project) includes and those system headers are looked at, and only in the
# folders of the table: tools/, tests/, bench/ and fuzz/ are not checked. A folder of the table
# that does not exist has nothing to check. Prints every include that breaks a rule; fails if
# any does.
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
broken=0

# What the files of each folder may include: "folder: allowed folders or single headers".
rules=(
    "toolkit: toolkit"
    "settings: settings"
    "art: art toolkit"
    "game: game toolkit settings art board levels scores windows media"
    "board: board toolkit settings art game levels scores windows media"
    "levels: levels toolkit settings art board game scores windows media"
    "scores: scores toolkit settings art board game levels windows media"
    "windows: windows toolkit settings art game/companions.h"
    "media: media toolkit settings art board game levels scores windows"
    "audio: audio"
    "desktop: desktop toolkit settings art board game levels scores windows media audio/audio_module.h"
    "web: web toolkit settings art board game levels scores windows media"
)
# System headers only the desktop program and the sound module may include.
platform='^#include <(Q[A-Za-z]*|qpa/|xcb/|X11/|pulse/|fluidsynth)'

for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    allowed=(${rule#*:})
    [ -d "$folder" ] || continue
    while IFS= read -r -d '' file; do
        while IFS= read -r line; do
            [[ $line =~ ^#include\ \"([^\"]+)\" ]] && header=${BASH_REMATCH[1]}
            ok=0
            for a in "${allowed[@]}"; do
                [[ $header == "$a" || $header == "$a"/* ]] && ok=1
            done
            [ $ok = 1 ] || { echo "$file: $line"; broken=1; }
        done < <(grep -E '^#include "' "$file")
        if [[ $folder != audio && $folder != desktop ]]; then
            grep -HnE "$platform" "$file" && broken=1
        fi
    done < <(find "$folder" -name '*.cpp' -print0 -o -name '*.h' -print0)
done
[ $broken = 0 ] && echo "include rules hold"
exit $broken
