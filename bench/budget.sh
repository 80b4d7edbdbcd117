#!/usr/bin/env bash
# One run of the frame, memory and load budget, by hand (never from the tests):
#   bash bench/budget.sh [PROGRAM [RES_DIR]]     (defaults: build/bin/fizzlemoor, build/res)
# Prints, each on one line:
#   peak memory of title -> map -> level 1, drawing every frame offscreen (max resident set);
#   the frames of the heaviest move we script, run first in its process (two long links on
#   level 12, the second one firing the first special of the process): update p99 and max;
#   draw calls per frame on the map and on level 12 (median and max);
#   harness moves per CPU second on level 12 (1,000 three-cell links, each settled; the CPU time
#   of a run that only opens the level is taken off, so start-up and the level open do not count).
# Pass two programs in turn (BEFORE, AFTER) and interleave the runs to compare them.
set -euo pipefail
prog=${1:-build/bin/fizzlemoor}
res=${2:-build/res}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

open_level='show 11:1
moves 999
level 12
wait 1'
snake='link 0,0 0,1 0,2 0,3 0,4 0,5 0,6 1,6 2,6 2,5 2,4 2,3 2,2 2,1 2,0 3,0 3,1 3,2 3,3 3,4 3,5 3,6'
printf '%s\n%s\nsettle\n%s\nsettle\nwait 1\nquit\n' "$open_level" "$snake" "$snake" >"$work/heavy.script"
out=$(run "$work/heavy.script" --frame-stats)
echo "heaviest-move update-cpu p99=$(echo "$out" | stat update-cpu p99) max=$(echo "$out" | stat update-cpu max)"

printf 'setstore isnewplayerWK false\nsetstore AlreadyReceiveReward true\nwait 3\npress btn_play.png\nwait 10\nquit\n' >"$work/map.script"
out=$(run "$work/map.script" --frame-stats)
echo "draw-calls map median=$(echo "$out" | stat draw-calls median) max=$(echo "$out" | stat draw-calls max)"
printf '%s\nwait 5\nquit\n' "$open_level" >"$work/level.script"
out=$(run "$work/level.script" --frame-stats)
echo "draw-calls level12 median=$(echo "$out" | stat draw-calls median) max=$(echo "$out" | stat draw-calls max)"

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
