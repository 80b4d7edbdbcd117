#!/usr/bin/env bash
# One run of the frame, memory and load budget, by hand (never from the tests):
#   bash bench/budget.sh [PROGRAM [RES_DIR]]     (defaults: build/bin/fizzlemoor, build/res)
# Prints, each on one line:
#   peak memory of title -> map -> level 1, drawing offscreen what a window would draw (max
#   resident set), and of levels 1..20 and 1..100 opened in turn in one process, drawn;
#   the frames of the heaviest move we script, run first in its process (two long links on
#   level 12, the second one firing the first special of the process): update p99 and max;
#   instructions per move of that move (callgrind; with BASELINE, the baseline's and the ratio);
#   draw calls per frame on the map and on level 12 (median and max), and the most on any frame of
#   any screen's road (tests/flows/screens, the gallery's; ROADS=DIR for others);
#   harness moves per CPU second on level 12 (1,000 three-cell links, each settled; the CPU time
#   of a run that only opens the level is taken off, so start-up and the level open do not count);
#   CPU at rest in a window on the map and in level 12, against a bare loop clearing the window at
#   60 Hz (CPU seconds per second over 10 s, and their ratios);
#   start-up in a window (the median of 7 launches, each from a fresh data folder, interleaved with
#   the bare SDL program bench/bare_window.cpp built beside PROGRAM): process start to the first
#   frame shown, against the bare program's, and to the title's buttons (loading done), which
#   includes the title's own 0.8 s wait (also counted from the first frame). The window is on $DISPLAY when set, else on an Xvfb of
#   its own when Xvfb is installed, else on SDL's offscreen driver. With BASELINE=OTHER_PROGRAM
#   in the environment, OTHER_PROGRAM's start-up is launched in the same rounds and printed too
#   (a program from before a change; it must know --startup-times), as are its CPU at rest and
#   its instructions per move.
# Pass two programs in turn (BEFORE, AFTER) and interleave the runs to compare them.
set -euo pipefail
prog=$(realpath "${1:-build/bin/fizzlemoor}")
res=$(realpath "${2:-build/res}")
roads=$(realpath "${ROADS:-$(dirname "$0")/../tests/flows/screens}")
bare=${BARE_WINDOW:-$(dirname "$prog")/bare_window}
work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

run() {  # run SCRIPT [extra options...]: the program's stdout; its CPU seconds and peak KiB in $work/time
  local script=$1
  shift
  local data
  data=$(mktemp -d "$work/data.XXXX")
  /usr/bin/time -f "%U %S %M" -o "$work/time" \
    "$prog" --headless --script "$script" --data-dir "$data" --res "$res" "$@" 2>/dev/null
}
cpu() { awk '{print $1 + $2}' "$work/time"; }
peak() { awk '{print $3}' "$work/time"; }
stat() {  # stat NAME FIELD: a field of one frame-stats line
  awk -v n="$1" -v f="$2" '$1 == "frame-stats" && $2 == n { for (i = 3; i <= NF; ++i) if (index($i, f "=") == 1) print substr($i, length(f) + 2) }'
}

# Title, then the map from the play button, then level 1 the way the map's play button goes.
cat >"$work/road.script" <<'EOF'
setstore isnewplayerWK false
setstore AlreadyReceiveReward true
wait 3
press btn_play.png
wait 4
play 1
wait 5
quit
EOF
run "$work/road.script" --frame-stats >/dev/null
echo "peak-memory title->map->level1 $(( $(peak) / 1024 )) MiB"

# A long play with drawing: levels opened one after another in one process (each played for a
# second, drawn as a window would draw it), the peak after 20 and after 100 of them.
levels_script() {  # levels_script N: opens levels 1..N in turn
  printf 'show 11:1\nmoves 999\n'
  for i in $(seq "$1"); do printf 'level %d\nwait 1\n' "$i"; done
  echo quit
}
levels_script 20 >"$work/levels20.script"
levels_script 100 >"$work/levels100.script"
run "$work/levels20.script" --frame-stats >/dev/null
p20=$(peak)
run "$work/levels100.script" --frame-stats >/dev/null
p100=$(peak)
echo "peak-memory drawn-levels after20=$((p20 / 1024)) MiB after100=$((p100 / 1024)) MiB ratio=$(awk -v a="$p100" -v b="$p20" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')"

open_level='show 11:1
moves 999
level 12
wait 1'
snake='link 0,0 0,1 0,2 0,3 0,4 0,5 0,6 1,6 2,6 2,5 2,4 2,3 2,2 2,1 2,0 3,0 3,1 3,2 3,3 3,4 3,5 3,6'
printf '%s\n%s\nsettle\n%s\nsettle\nwait 1\nquit\n' "$open_level" "$snake" "$snake" >"$work/heavy.script"
out=$(run "$work/heavy.script" --frame-stats)
echo "heaviest-move update-cpu p99=$(echo "$out" | stat update-cpu p99) max=$(echo "$out" | stat update-cpu max)"

# Instructions per move of the heaviest move, counted by callgrind when valgrind is installed:
# the run with the two long links less the run that only opens the level, halved.
printf '%s\nquit\n' "$open_level" >"$work/open-only.script"
instructions() {  # instructions PROGRAM SCRIPT: the instructions the whole run executed
  local data
  data=$(mktemp -d "$work/data.XXXX")
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$1" --headless --script "$2" --data-dir "$data" \
    --res "$res" >/dev/null 2>&1 || true
  awk '$1 == "summary:" { print $2 }' "$work/cg.out"
}
if command -v valgrind >/dev/null; then
  for who in prog base; do
    p=$prog
    if [ $who = base ]; then [ -n "${BASELINE:-}" ] || continue; p=$BASELINE; fi
    a=$(instructions "$p" "$work/open-only.script")
    b=$(instructions "$p" "$work/heavy.script")
    per=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.0f", (b - a) / 2 }')
    [ $who = prog ] && per_prog=$per || per_base=$per
    echo "heaviest-move instructions$([ $who = base ] && echo ' baseline') per-move=$per"
  done
  if [ -n "${per_base:-}" ]; then
    echo "heaviest-move instructions ratio=$(awk -v a="$per_prog" -v b="$per_base" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }') (against the baseline)"
  fi
else
  echo "heaviest-move instructions: valgrind is not installed"
fi

printf 'setstore isnewplayerWK false\nsetstore AlreadyReceiveReward true\nwait 3\npress btn_play.png\nwait 10\nquit\n' >"$work/map.script"
out=$(run "$work/map.script" --frame-stats)
echo "draw-calls map median=$(echo "$out" | stat draw-calls median) max=$(echo "$out" | stat draw-calls max)"
printf '%s\nwait 5\nquit\n' "$open_level" >"$work/level.script"
out=$(run "$work/level.script" --frame-stats)
echo "draw-calls level12 median=$(echo "$out" | stat draw-calls median) max=$(echo "$out" | stat draw-calls max)"

# Every screen's road (the gallery's), drawn as a window would draw it: the most draw calls of
# the screen each road ends on (the one its screenshot shows), and the most of any frame on the
# way (transitions draw two screens at once), with where.
most=0 most_at=none most_any=0 most_any_at=none count=0
for road in "$roads"/*.script; do
  mkdir -p "$work/road/screenshots/screens"
  out=$(cd "$work/road" && run "$road" --frame-stats) || true
  name=$(basename "$road" .script)
  n=$(echo "$out" | stat draw-calls last)
  m=$(echo "$out" | stat draw-calls max)
  count=$((count + 1))
  if [ -n "$n" ] && [ "$n" -gt "$most" ]; then most=$n; most_at=$name; fi
  if [ -n "$m" ] && [ "$m" -gt "$most_any" ]; then most_any=$m; most_any_at=$name; fi
done
echo "draw-calls gallery-roads screen-most=$most ($most_at) any-frame-most=$most_any ($most_any_at; $count roads)"

printf '%s\nquit\n' "$open_level" >"$work/open.script"
{
  echo "$open_level"
  for _ in $(seq 1000); do printf 'link 0,0 0,1 0,2\nsettle\n'; done
  echo quit
} >"$work/moves.script"
run "$work/open.script" >/dev/null
base=$(cpu)
run "$work/moves.script" >/dev/null
echo "moves-per-cpu-second level12 $(awk -v a="$(cpu)" -v b="$base" 'BEGIN { d = a - b; printf "%.0f", (d > 0 ? 1000 / d : 0) }')"

# ----- start-up in a window
display_kind="DISPLAY=${DISPLAY:-}"
if [ -z "${DISPLAY:-}" ]; then
  if command -v Xvfb >/dev/null; then
    n=$((200 + $$ % 700))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    display_kind="Xvfb :$n"
  else
    export SDL_VIDEODRIVER=offscreen
    display_kind="SDL offscreen driver"
  fi
fi
# ----- CPU at rest in a window: the process's CPU seconds per second over 10 s of rest (a run
# resting 12 s less one resting 2 s, so start-up and the way there cancel out), against the bare
# program clearing and presenting the same window 60 times a second.
rest_cpu() {  # rest_cpu PROGRAM PREFIX: CPU per second at rest after the script lines in PREFIX
  local w data total=()
  for w in 2 12; do
    data=$(mktemp -d "$work/data.XXXX")
    printf '%s\nwait %s\nquit\n' "$2" "$w" >"$work/rest.script"
    /usr/bin/time -f "%U %S" -o "$work/time" "$1" --script "$work/rest.script" --data-dir "$data" --res "$res" \
      >/dev/null 2>&1 || true
    total+=("$(cpu)")
  done
  awk -v a="${total[0]}" -v b="${total[1]}" 'BEGIN { printf "%.4f", (b - a) / 10 }'
}
bare_rest_cpu() {
  local w total=()
  for w in 2 12; do
    /usr/bin/time -f "%U %S" -o "$work/time" "$bare" --idle "$w" >/dev/null 2>&1 || true
    total+=("$(cpu)")
  done
  awk -v a="${total[0]}" -v b="${total[1]}" 'BEGIN { printf "%.4f", (b - a) / 10 }'
}
map_rest='setstore isnewplayerWK false
setstore AlreadyReceiveReward true
wait 3
press btn_play.png
wait 4'
if [ -x "$bare" ]; then
  b=$(bare_rest_cpu)
  for who in prog base; do
    p=$prog
    if [ $who = base ]; then [ -n "${BASELINE:-}" ] || continue; p=$BASELINE; fi
    m=$(rest_cpu "$p" "$map_rest")
    l=$(rest_cpu "$p" "$open_level")
    label=""
    [ $who = base ] && label=" baseline"
    echo "rest-cpu$label map=${m} level12=${l} bare-loop=${b} (CPU s/s) ratio map=$(awk -v x="$m" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? x / b : 0) }') level12=$(awk -v x="$l" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? x / b : 0) }') ($display_kind)"
  done
fi

launch() {  # launch PROGRAM ARGS...: "START LINES..." with START the wall clock just before exec
  (printf 'launch-at=%s\n' "$EPOCHREALTIME"; exec "$@" 2>/dev/null)
}
since() {  # since NAME: seconds from the launch to "startup NAME-at=" in the text on stdin
  awk -v n="$1" -F= '$1 == "launch-at" { t0 = $2 } $1 == "startup " n "-at" { printf "%.3f\n", $2 - t0 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "nan") }'; }
: >"$work/bare"
startup_of() {  # startup_of PROGRAM TAG: one launch, its figures appended to $work/TAG.first and .title
  local data out
  data=$(mktemp -d "$work/data.XXXX")
  out=$(launch "$1" --startup-times --data-dir "$data" --res "$res")
  echo "$out" | since first-frame >>"$work/$2.first"
  echo "$out" | since title-interactive >>"$work/$2.title"
  echo "$out" | awk -F= '$1 == "startup first-frame-at" { f = $2 } $1 == "startup title-interactive-at" { printf "%.3f\n", $2 - f }' >>"$work/$2.wait"
}
report() {  # report TAG LABEL
  local f b t w
  f=$(median <"$work/$1.first"); b=$(median <"$work/bare"); t=$(median <"$work/$1.title"); w=$(median <"$work/$1.wait")
  echo "startup$2 first-frame median=${f}s bare-sdl=${b}s ratio=$(awk -v f="$f" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? f / b : 0) }') ($display_kind)"
  echo "startup$2 title-interactive median=${t}s after-first-frame=${w}s (the title's own wait 0.8s; range $(sort -n "$work/$1.title" | head -1)-$(sort -n "$work/$1.title" | tail -1)s)"
}
if [ -x "$bare" ]; then
  for tag in prog base; do : >"$work/$tag.first"; : >"$work/$tag.title"; : >"$work/$tag.wait"; done
  for _ in $(seq 7); do
    launch "$bare" | since first-frame >>"$work/bare"
    startup_of "$prog" prog
    if [ -n "${BASELINE:-}" ]; then startup_of "$BASELINE" base; fi
  done
  report prog ""
  if [ -n "${BASELINE:-}" ]; then report base " baseline"; fi
else
  echo "startup: no bare SDL program at $bare (build the bench folder)"
fi
