#!/usr/bin/env bash
# Runs every screen's road headless at three window sizes and tiles the shots into one sheet: a row
# of every screen at the design size, then a row at the desktop window's default size, then one
# maximised on a 1280 x 1024 screen (the screens whole between side bars).
# Arguments: PROGRAM GALLERY_TOOL RES_DIR ROADS_DIR OUT_DIR.
set -euo pipefail
program=$1 tool=$2 res=$3 roads=$4 out=$5
mkdir -p "$out"
status=0
shots=()
count=0
for size in 720x1280 477x848 1280x1005; do
  dir="$out/$size"
  rm -rf "$dir"
  mkdir -p "$dir/screenshots/screens"
  for road in "$roads"/*.script; do
    name=$(basename "$road" .script)
    data=$(mktemp -d)
    if ! (cd "$dir" && "$program" --headless --size "$size" --script "$road" --res "$res" --data-dir "$data" \
          > "$name.log" 2>&1); then
      echo "gallery: $name at $size failed (see $dir/$name.log)" >&2
      status=1
    fi
    mv "$dir/$name.log" "$dir/screenshots/" 2>/dev/null || true
    rm -rf "$data"
    shots+=("$dir/screenshots/screens/$name.png")
    count=$((count + 1))
  done
done
"$tool" "$out/gallery.png" $((count / 3)) "${shots[@]}" > "$out/gallery.txt" || status=1
echo "gallery: $out/gallery.png (index in $out/gallery.txt)"
exit $status
