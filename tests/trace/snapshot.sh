#!/bin/sh
# SPDX-License-Identifier: MIT
# snapshot writes the in-memory client area as a binary PPM: the window
# background before the first paint, and after a game's immediate updates
# the same picture a full repaint then gives, with the colour marks too;
# marks off gives back the plain picture pixel for pixel.
set -u
trace=$1
work=$2
golden=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
# Plays script $1, its output into $2; anything on stderr fails.
play() {
    "$trace" < "$1" > "$2" 2> err || fail "orvo-trace failed: $(cat err)"
    [ -s err ] && fail "unexpected stderr: $(cat err)"
}

{
    echo "snapshot blank.ppm"
    grep -v '^state$' "$golden/crossing_lines.trace"
    echo "snapshot updated.ppm"
    echo "repaint"
    echo "snapshot repainted.ppm"
} > script
play script out

header=$(head -c 15 blank.ppm | od -An -c | tr -d ' \n')
[ "$header" = 'P6\n308348\n255\n' ] || fail "bad PPM header: $header"
[ "$(wc -c < blank.ppm)" -eq $((15 + 308 * 348 * 3)) ] || fail "bad PPM size"
# Every pixel of the blank client area is the window background 0xF0F0F0.
[ "$(tail -c +16 blank.ppm | od -An -v -tx1 | tr -s ' \n' '\n' | grep -v '^$' | sort -u)" = "f0" ] ||
    fail "the client area before the first paint is not plain background"
cmp -s updated.ppm blank.ppm && fail "the game drew nothing"
cmp -s updated.ppm repainted.ppm || fail "a repaint changed what the updates had drawn"

{
    echo "marks on"
    grep -v '^state$' "$golden/crossing_lines.trace"
    echo "snapshot marked.ppm"
    echo "repaint"
    echo "snapshot marked_repainted.ppm"
    echo "marks off"
    echo "snapshot unmarked.ppm"
} > marks
play marks marks.out
cmp -s marks.out out || fail "the marks changed what orvo-trace prints"
cmp -s marked.ppm updated.ppm && fail "the marks drew nothing"
cmp -s marked.ppm marked_repainted.ppm ||
    fail "with the marks a repaint changed what the walks, blinks and removals had drawn"
cmp -s unmarked.ppm repainted.ppm || fail "marks off did not give back the plain picture"

# zoom N: the snapshot is the picture with each pixel an N x N block, and
# nothing else changes.
{
    grep -v '^state$' "$golden/crossing_lines.trace"
    echo "repaint"
    echo "zoom 3"
    echo "snapshot zoomed.ppm"
    echo "zoom 0"
    echo "snapshot unzoomed.ppm"
} > zoom
play zoom zoom.out
cmp -s zoom.out out || fail "the zoom changed what orvo-trace prints"
header=$(head -c 16 zoomed.ppm | od -An -c | tr -d ' \n')
[ "$header" = 'P6\n9241044\n255\n' ] || fail "bad PPM header at 3x: $header"
[ "$(wc -c < zoomed.ppm)" -eq $((16 + 924 * 1044 * 3)) ] || fail "bad PPM size at 3x"
# Row 10 of the picture is rows 30 to 32 at 3x, each pixel three times.
row() { tail -c +$(($2 + 1 + $3 * $4 * 3)) "$1" | head -c $(($4 * 3)) | od -An -v -tx1 | tr -s ' \n' ' '; }
tripled=$(row repainted.ppm 15 10 308 | awk '{ for (i = 1; i <= NF; i += 3) for (k = 0; k < 3; k++) printf " %s %s %s", $i, $(i + 1), $(i + 2) } END { print " " }')
for y in 30 31 32; do
    [ "$(row zoomed.ppm 16 $y 924)" = "$tripled" ] || fail "row $y at 3x is not row 10 tripled"
done
cmp -s unzoomed.ppm repainted.ppm || fail "zoom 0 did not give back the 1x picture"
echo "snapshots as expected"
