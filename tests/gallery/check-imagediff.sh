#!/usr/bin/env bash
# The drift check must tell a changed picture from the same one: pictures
# made with ImageMagick, compared by tools/imagediff with the gallery's
# default tolerance and with the looser one random particles get.
# Usage: check-imagediff.sh IMAGEDIFF WORK
set -euo pipefail
imagediff=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# expect STATUS STORED NEW [BLOCK LEVEL SHARE]: imagediff gives STATUS.
expect() {
  local want=$1 status=0 out
  shift
  out=$("$imagediff" "$@" 2>&1) || status=$?
  [ "$status" -eq "$want" ] || fail "imagediff $* gave status $status, not $want: $out"
  echo "ok ($status): $*: $out"
}

# A picture with detail everywhere: a gradient under a grid of lines.
convert -size 320x240 gradient:'#204080-#e0c060' -stroke '#ffffff' \
  -draw 'line 0,60 320,60' -draw 'line 0,120 320,120' -draw 'line 0,180 320,180' \
  -draw 'line 80,0 80,240' -draw 'line 160,0 160,240' -draw 'line 240,0 240,240' PNG24:stored.png
# The same picture written again; one with every pixel a little off (how a
# renderer's rounding may differ); one with a small object gone; one black;
# one of another size; a file that is no picture.
convert stored.png PNG24:same.png
convert stored.png -evaluate add 3% PNG24:rounded.png
convert stored.png -fill '#000000' -draw 'rectangle 100,100 139,139' PNG24:missing.png
convert stored.png -fill '#000000' -draw 'rectangle 0,0 319,239' PNG24:black.png
convert stored.png -resize 160x120! PNG24:smaller.png
echo "not a picture" >text.png

expect 0 stored.png same.png
expect 0 stored.png rounded.png
expect 1 stored.png missing.png
expect 1 stored.png black.png
expect 1 stored.png smaller.png
expect 2 stored.png text.png
expect 2 stored.png absent.png
# The particles' tolerance still sees a black frame and a larger object gone.
convert stored.png -fill '#000000' -draw 'rectangle 64,64 159,159' PNG24:missing-large.png
expect 0 stored.png rounded.png 48 48 1.2
expect 1 stored.png black.png 48 48 1.2
expect 1 stored.png missing-large.png 48 48 1.2
