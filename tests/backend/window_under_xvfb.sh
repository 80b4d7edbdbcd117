#!/bin/sh
# Drives the real window inside an X server (run it under xvfb-run): waits for the window, clicks
# it, presses Escape and Backspace, resizes it, presses the playing keys (an arrow, Space, keypad 7,
# Tab, Delete) and clicks again, moves the focus away and back,
# then ends the program. Prints what it did ("geometry W H", "click X Y") so the test can work out
# the design coordinates to expect.
# usage: window_under_xvfb.sh FIZZLEMOOR OUTDIR
set -u
bin=$1
out=$2
fail() { echo "error: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# Window frames run in real time; the long wait keeps the window open while this script works.
printf 'wait 1\nscreenshot %s/window.png\nwait 120\nquit\n' "$out" > "$out/window.txt"
SDL_AUDIODRIVER=dummy "$bin" --demo-scene --probe-input --data-dir "$out/data" --script "$out/window.txt" \
  > "$out/probe.log" 2> "$out/program.err" &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fizzlemoor$' | head -n 1)
[ -n "$wid" ] || fail "no window named Fizzlemoor appeared"
i=0
while [ ! -s "$out/window.png" ]; do
  i=$((i + 1)); [ $i -gt 200 ] && fail "no screenshot of the window"; sleep 0.1
done

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "geometry $WIDTH $HEIGHT"
}
click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  echo "click $1 $2"
}
began() { grep -c "probe touch began" "$out/probe.log"; }
wait_for_began() {
  i=0
  while [ "$(began)" -lt "$1" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "touch $1 never reached the engine"; sleep 0.1
  done
}

xdotool windowfocus --sync "$wid" 2>/dev/null || true
geometry
click 100 300
wait_for_began 1
xdotool key Escape
xdotool key BackSpace

xdotool windowsize --sync "$wid" 400 640 || fail "cannot resize the window"
sleep 0.5
geometry
click 200 160
wait_for_began 2
i=0
while [ "$(grep -c 'probe key 6 released' "$out/probe.log")" -lt 2 ]; do
  i=$((i + 1)); [ $i -gt 50 ] && fail "the back keys never reached the engine"; sleep 0.1
done
# The keys that play without a finger: an arrow, Space, the keypad's 7, Tab and Delete.
xdotool key Right space KP_7 Tab Delete
i=0
while ! grep -q "probe key 105 released" "$out/probe.log"; do
  i=$((i + 1)); [ $i -gt 50 ] && fail "the playing keys never reached the engine"; sleep 0.1
done

# Focus moves away (to the root window): the game goes to the background and a click there is
# not heard; focus comes back: foreground, and the next click is heard again.
wait_for_line() {
  i=0
  while ! grep -q "^$1\$" "$out/probe.log"; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "no '$1' line"; sleep 0.1
  done
}
root=$(xdotool search --maxdepth 0 --name '' | head -n 1)
xdotool windowfocus --sync "$root" || fail "cannot move the focus away"
wait_for_line "probe background"
xdotool mousemove --window "$wid" 50 50 click 1
echo "ignored 50 50"
sleep 0.3
xdotool windowfocus --sync "$wid" || fail "cannot focus the window again"
wait_for_line "probe foreground"
click 300 500
wait_for_began 3

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
