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
# The same picture written again; one with a level added to a tenth of its
# channels (how a renderer's rounding may differ); one with a handful of pixels
# far off; then what a real change looks like: every pixel 20 levels lighter
# or darker, the picture shifted by two pixels, a small object gone, a black
# frame, another size; and a file that is no picture.
convert stored.png PNG24:same.png
convert stored.png -fx 'rand() < 0.1 ? u + 1/255 : u' PNG24:rounded.png
convert stored.png -fill '#ff00ff' -draw 'point 10,10' -draw 'point 200,50' -draw 'point 300,230' PNG24:specks.png
convert stored.png -evaluate add 7.85% PNG24:lighter.png
convert stored.png -evaluate subtract 7.85% PNG24:darker.png
convert stored.png -roll +2+0 PNG24:shifted.png
convert stored.png -fill '#000000' -draw 'rectangle 100,100 111,111' PNG24:missing.png
convert stored.png -fill '#000000' -draw 'rectangle 0,0 319,239' PNG24:black.png
convert stored.png -resize 160x120! PNG24:smaller.png
echo "not a picture" >text.png

# The default tolerance, for the pictures drawn the same on every run.
expect 0 stored.png same.png
expect 0 stored.png rounded.png
expect 0 stored.png specks.png
expect 1 stored.png lighter.png
expect 1 stored.png darker.png
expect 1 stored.png shifted.png
expect 1 stored.png missing.png
expect 1 stored.png black.png
expect 1 stored.png smaller.png
expect 2 stored.png text.png
expect 2 stored.png absent.png
expect 2 stored.png same.png blocks:16:24:0.2
expect 2 stored.png same.png squares:0:24:0.2
# The random particles' squares still see a black frame and a larger object gone.
convert stored.png -fill '#000000' -draw 'rectangle 64,64 159,159' PNG24:missing-large.png
expect 0 stored.png rounded.png squares:48:48:1.2
expect 1 stored.png black.png squares:48:48:1.2
expect 1 stored.png missing-large.png squares:48:48:1.2
