#!/bin/sh
# Plays level 12 in the real window inside an X server (run it under xvfb-run) with the mouse, while
# the program records the play: three links dragged over cells, the donut booster fired on a
# cell, the pause dialog opened and closed with its buttons. Then ends the program as a desktop
# does (SIGTERM), which closes the recording.
# usage: record_under_xvfb.sh FIZZLEMOOR OUTDIR
set -u
bin=$1
out=$2
fail() { echo "error: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The level's tutorial counts as seen, so the links are free to take any path.
printf 'setstore IsHaveGuide12 true\nquit\n' > "$out/prepare.txt"
SDL_AUDIODRIVER=dummy "$bin" --headless --script "$out/prepare.txt" --data-dir "$out/data" >/dev/null 2>&1 ||
  fail "cannot prepare the data folder"
SDL_AUDIODRIVER=dummy "$bin" --level 12 --seed 1 --store approve --data-dir "$out/data" --record "$out/play.replay" \
  > "$out/program.out" 2> "$out/program.err" &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fizzlemoor$' | head -n 1)
[ -n "$wid" ] || fail "no window named Fizzlemoor appeared"
xdotool windowfocus --sync "$wid" 2>/dev/null || true

# The 477 x 848 window shows the design's full 1280 height: a design point (x, y), origin at the
# bottom left, is the window point (x, 1280 - y) * 848 / 1280.
wx() { awk -v v="$1" 'BEGIN { printf "%d", v * 848 / 1280 + 0.5 }'; }
wy() { awk -v v="$1" 'BEGIN { printf "%d", (1280 - v) * 848 / 1280 + 0.5 }'; }
# Board cells of this level: column c, row r at design (126 + 78 c, 601 + 78 (r - 3)).
cx() { echo $((126 + 78 * $1)); }
cy() { echo $((601 + 78 * ($1 - 3))); }
point() { xdotool mousemove --window "$wid" "$(wx "$1")" "$(wy "$2")"; }
click() {
  point "$1" "$2"
  xdotool click 1
}
# drag R,C R,C ...: the button goes down on the first cell and up on the last.
drag() {
  first=1
  for cell in "$@"; do
    r=${cell%,*}
    c=${cell#*,}
    point "$(cx "$c")" "$(cy "$r")"
    if [ $first = 1 ]; then xdotool mousedown 1; first=0; fi
    sleep 0.08
  done
  xdotool mouseup 1
}

sleep 8  # the intro and the goals dialog
drag 3,6 4,6 5,6 6,6 6,5 7,5
sleep 2
drag 5,3 6,3 7,3 7,2 6,2
sleep 2
drag 5,2 5,3 6,3 6,4 7,4 7,5
sleep 2
click 490 176  # the donut on the booster bar
sleep 0.5
click "$(cx 3)" "$(cy 3)"
sleep 2
click 638 1205  # pause
sleep 1
click 360 640  # resume
sleep 1

kill -TERM "$pid" 2>/dev/null
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1)); [ $i -gt 100 ] && fail "the program did not end on SIGTERM"; sleep 0.1
done
wait "$pid"
echo "exit $?"
exit 0
