#!/bin/sh
# Maximises and restores the real window with a level and its tutorial open, and then with the
# pause dialog open, inside an X server with a window manager (run it under xvfb-run; openbox
# does the maximising, as a desktop's would). The program reads its script from a pipe, so each
# step waits for the game's answer. With the mouse: the tutorial's Next in the maximised window;
# a link over the board and the last Next in the restored one; the pause button maximised, and
# the pause dialog's Resume once restored; then Escape opens the pause dialog and closes it.
# Prints "geometry W H" for each size and the game's own lines (state, layout, where) in order;
# the run is recorded to OUTDIR/run.replay.
# usage: maximise_under_xvfb.sh FIZZLEMOOR OUTDIR   (exit 77: no window manager to maximise with)
set -u
bin=$1
out=$2
fail() {
  echo "error: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  exit 1
}
command -v openbox >/dev/null 2>&1 || exit 77

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1

mkfifo "$out/in" || fail "cannot make the pipe"
SDL_AUDIODRIVER=dummy "$bin" --script - --seed 3 --data-dir "$out/data" --record "$out/run.replay" < "$out/in" > "$out/program.out" \
  2> "$out/program.err" &
pid=$!
exec 3> "$out/in"
say() { echo "$*" >&3; }

# Every step ends with `settings`, whose line says the step has run; `sync N` waits for the Nth.
steps=0
sync() {
  steps=$((steps + 1))
  say settings
  i=0
  while [ "$(grep -c '^{"settings"' "$out/program.out")" -lt $steps ]; do
    i=$((i + 1)); [ $i -gt 600 ] && fail "step $steps never answered"; sleep 0.1
  done
}
last() { grep "^{\"$1\"" "$out/program.out" | tail -n 1; }

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fizzlemoor$' | head -n 1)
[ -n "$wid" ] || fail "no window named Fizzlemoor appeared"
xdotool windowfocus --sync "$wid" 2>/dev/null || true

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "geometry $WIDTH $HEIGHT"
}
# The design point (x, y), origin bottom-left, in the window: the shown 720 x 1280 area (the
# layout's "screen") keeps the full height, centred between bars when the window is wider.
px() { awk -v v="$1" -v w="$WIDTH" -v h="$HEIGHT" -v sw="$SW" -v sh="$SH" 'BEGIN {
  s = h / sh; if (sw * s > w + 0.5) s = w / sw; x0 = int((w - sw * s) / 2 + 0.5); printf "%d", x0 + v * s + 0.5 }'; }
py() { awk -v v="$1" -v w="$WIDTH" -v h="$HEIGHT" -v sw="$SW" -v sh="$SH" 'BEGIN {
  s = h / sh; if (sw * s > w + 0.5) s = w / sw; y0 = int((h - sh * s) / 2 + 0.5); printf "%d", h - y0 - v * s + 0.5 }'; }
shown() {
  say layout
  sync
  set -- $(last layout | sed 's/.*"screen":\[\([^]]*\)\].*/\1/' | tr ',' ' ')
  SW=$3
  SH=$4
}
# The design point of a `where` or `cell` answer.
point() { last "$1" | sed 's/.*"x":\([-0-9.]*\),"y":\([-0-9.]*\).*/\1 \2/'; }
click_at() {
  xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" click 1
  echo "click $1 $2"
}

say "setstore AlreadyReceiveReward true"
say "play 5"
say "wait 5"
sync

# Maximised with the tutorial's first step up: Next, clicked with the mouse, moves it on.
say "resize max"
say "wait 1"
sync
geometry
shown
say "where btn_next1.png"
sync
set -- $(point where)
click_at "$1" "$2"
say "wait 1"
say state
sync

# Restored: the link the tutorial asks for, dragged with the mouse, then its last Next.
say "resize restore"
say "wait 1"
sync
geometry
shown
say "cell 3,2"
sync
set -- $(point cell)
xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" mousedown 1
for c in 3 4; do
  say "cell 3,$c"
  sync
  set -- $(point cell)
  xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")"
  say "wait 0.2"
  sync
done
xdotool mouseup 1
echo "drag 3,2 3,3 3,4"
say settle
say state
sync
say "where btn_next1.png"
sync
set -- $(point where)
click_at "$1" "$2"
say "wait 1"
say state
sync

# Maximised again, the pause button clicked opens the pause dialog; restored with it open, its
# Resume is clicked; then Escape opens it again and closes it.
say "resize max"
say "wait 1"
sync
geometry
shown
say "where btn_pause.png"
sync
set -- $(point where)
click_at "$1" "$2"
say "wait 1"
say state
sync
say "resize restore"
say "wait 1"
sync
geometry
shown
say "where resume.png"
sync
set -- $(point where)
click_at "$1" "$2"
say "wait 1"
say state
sync
xdotool key Escape
echo "key Escape"
say "wait 1"
say state
sync
xdotool key Escape
echo "key Escape"
say "wait 1"
say state
sync

say quit
exec 3>&-
wait "$pid"
rc=$?
kill "$wm" 2>/dev/null
cat "$out/program.out"
exit $rc
