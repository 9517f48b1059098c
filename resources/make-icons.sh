#!/bin/sh
# Renders the program icon from its drawings into the files that the build and the
# installation use, so that building needs no image tool. Run it after changing
# icon.svg or icon-small.svg and commit what it writes.
#   resources/make-icons.sh [OUTPUT_DIR]   (default: this folder)
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}

# Below 32 px the full drawing blurs, so those sizes come from the one drawn on the pixel grid.
small_sizes="16 20 22 24"
large_sizes="32 40 48 64 96 128 256"
# The Windows icon group; its largest image stays PNG, the others become DIBs.
ico_sizes="16 20 24 32 40 48 64 96 128"
ico_png_size=256

mkdir -p "$out/DEFAULT_ICON"
for size in $small_sizes; do
  rsvg-convert -w "$size" -h "$size" -o "$out/DEFAULT_ICON/$size.png" "$here/icon-small.svg"
done
for size in $large_sizes; do
  rsvg-convert -w "$size" -h "$size" -o "$out/DEFAULT_ICON/$size.png" "$here/icon.svg"
done

set --
for size in $ico_sizes; do
  set -- "$@" "$out/DEFAULT_ICON/$size.png"
done
icotool --create --bit-depth=32 --output="$out/morvane.ico" "$@" --raw="$out/DEFAULT_ICON/$ico_png_size.png"
