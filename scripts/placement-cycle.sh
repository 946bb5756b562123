#!/usr/bin/env bash
# Starts and closes the program a number of times on an X display and prints
# the main window's stored placement after each run; the placement must not
# change from one run to the next. Needs xdotool.
#
#   scripts/placement-cycle.sh ORVA_BINARY REGISTRY_INI CONFIG_HOME [RUNS]
#
# DISPLAY must name a display with a window manager. The first run of a fresh
# installation asks for the user's name: the script answers it.
set -eu
program=$1
registry=$2
config=$3
runs=${4:-10}
settings="$config/orva/ORVA 4.0  Main.ini"

wait_window() {  # name pattern -> window id
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window named $1" >&2; return 1; }
    echo "$id"
}

previous=""
for run in $(seq 1 "$runs"); do
    ORVA_INSTALLATION=$registry XDG_CONFIG_HOME=$config "$program" &
    pid=$!
    window=$(wait_window '^ORVA [0-9.]+$')
    sleep 1
    welcome=$(xdotool search --onlyvisible --name '^Welcome to ORVA' 2>/dev/null | head -n 1) || true
    if [ -n "$welcome" ]; then
        xdotool windowactivate --sync "$welcome" type "Tester"
        xdotool key Return
        sleep 0.5
    fi
    # The window manager's close: the program asks nothing when no project changed.
    xdotool windowactivate --sync "$window" key alt+F4
    wait "$pid"
    placement=$(grep -E '^(Left|Top|Width|Height)=' "$settings" | tr '\n' ' ')
    echo "run $run: $placement"
    if [ -n "$previous" ] && [ "$placement" != "$previous" ]; then
        echo "placement changed" >&2
        exit 1
    fi
    previous=$placement
done
