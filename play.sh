#!/usr/bin/env bash
# Installs what is missing, builds Hollow Pine and starts it. Options go to the game; try --help.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

(
    cd "$root"
    source tools/setup.sh
    install_packages
    configure build
    cmake --build build --target playable
)

wants_window=true
for option in "$@"; do
    case $option in -h | --help | --version) wants_window=false ;; esac
done

if $wants_window && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
    echo "There is no display, so the pilot will play the game instead."
    "$root/build/hollowpine-pilot" play --route win --mode ghost --shots "$root/build/pictures"
    echo "The pictures of its run are in $root/build/pictures"
    exit
fi
exec "$root/build/hollowpine" "$@"
