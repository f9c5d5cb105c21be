#!/usr/bin/env bash
# Makes the picture fixtures of tests/media and their reference decodes, each
# by an encoder and a decoder other than ours. Both are checked in, so the
# tests need none of these tools:
#   ImageMagick (/usr/bin/convert), python3 with PIL, cjpeg/djpeg,
#   giftext (giflib-tools), bmptopnm (netpbm).
# References: NAME.ppm / NAME.pgm (binary netpbm), NAME.idx (the raw colour
# indexes of every GIF frame, as giftext -r writes them: rows in file order).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/fixtures
im=/usr/bin/convert
py=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cd "$out"

# sources: small deterministic pictures
$im -seed 7 -size 13x7 plasma:fractal "$tmp/small.ppm"
$im -seed 3 -size 70x5 plasma:fractal "$tmp/wide.ppm"
$im -seed 5 -size 48x32 plasma:fractal "$tmp/photo.ppm"

# BMP
$im "$tmp/small.ppm" -compress None BMP3:bmp3-24.bmp
$im "$tmp/small.ppm" -colors 200 -type Palette -compress None BMP3:bmp3-8.bmp
$im "$tmp/small.ppm" -colors 16 -type Palette -compress None BMP3:bmp3-4.bmp
$im "$tmp/small.ppm" -monochrome -type Bilevel -compress None BMP3:bmp3-1.bmp
$im "$tmp/small.ppm" -compress None BMP:v5-24.bmp
$im "$tmp/small.ppm" -colors 200 -type Palette -compress None BMP:v5-8.bmp
$im "$tmp/small.ppm" -colors 16 -type Palette -compress RLE BMP3:rle4.bmp
for f in bmp3-24 bmp3-8 bmp3-4 bmp3-1 v5-24 v5-8; do bmptopnm "$f.bmp" 2>/dev/null | $im pnm:- ppm:"$f.ppm"; done

# GIF: a still picture, tiny interlaced ones, animations
$im "$tmp/small.ppm" -colors 32 still.gif
for h in 1 2 3 4 5 9; do
  $im -seed $h -size 6x$h plasma:fractal -colors 8 -interlace GIF interlaced-$h.gif
done
$py - <<'PY'
from PIL import Image, ImageDraw
def frame(w, h, colour, box, fill):
    im = Image.new("P", (w, h), 0)
    im.putpalette([0,0,0, 255,255,255, 200,30,30, 30,200,30, 30,30,200, 250,220,0] + [0]*(250*3))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, w-1, h-1], fill=colour)
    d.rectangle(box, fill=fill)
    return im
# a bouncing box with a transparent background, disposal 2, delays 100, 50, 250 ms
fs = [frame(16, 12, 0, [2+3*i, 2+2*i, 6+3*i, 6+2*i], 2+i) for i in range(3)]
fs[0].save("anim-disposal2.gif", save_all=True, append_images=fs[1:], duration=[100, 50, 250],
           loop=0, transparency=0, disposal=2)
# layers that build up (disposal 1), with local colour tables of their own
fs = [frame(10, 10, 1+i, [i, i, 9-i, 9-i], 5-i).convert("RGB").quantize(colors=4+i) for i in range(3)]
fs[0].save("anim-layers.gif", save_all=True, append_images=fs[1:], duration=80, loop=2, disposal=1)
PY
for f in still interlaced-1 interlaced-2 interlaced-3 interlaced-4 interlaced-5 interlaced-9 anim-disposal2 anim-layers; do
  giftext -r "$f.gif" > "$f.idx"
done
# composed frames, transparency on white as the views show it
for f in anim-disposal2 anim-layers; do
  $im $f.gif -coalesce -background white -alpha remove "$tmp/$f-%d.ppm"
  for i in 0 1 2; do cp "$tmp/$f-$i.ppm" $f-coalesce-$i.ppm; done
done

# JPEG
cjpeg -quality 80 "$tmp/photo.ppm" > baseline.jpg
cjpeg -quality 80 -progressive "$tmp/photo.ppm" > progressive.jpg
cjpeg -quality 80 -grayscale "$tmp/photo.ppm" > grey.jpg
cjpeg -quality 80 -restart 1 "$tmp/photo.ppm" > restart.jpg
cjpeg -quality 80 -progressive -grayscale "$tmp/photo.ppm" > grey-progressive.jpg
$im "$tmp/photo.ppm" -colorspace CMYK cmyk.jpg
cjpeg -quality 80 "$tmp/small.ppm" > small.jpg
for f in baseline progressive restart; do djpeg -ppm "$f.jpg" > "$f.ppm"; done
for f in grey grey-progressive; do djpeg -pnm "$f.jpg" > "$f.pgm"; done

# PICT: indexed, truecolour of widths between 63 and 83, JPEG-compressed
$im "$tmp/small.ppm" -colors 200 -type Palette PICT:indexed.pict
$im "$tmp/small.ppm" -type TrueColor PICT:truecolor.pict
$im "$tmp/wide.ppm" -type TrueColor PICT:truecolor-70.pict
$im "$tmp/small.ppm" -monochrome -type Bilevel PICT:bilevel.pict
$im "$tmp/photo.ppm" -compress JPEG PICT:jpeg.pict
for f in indexed truecolor truecolor-70 bilevel jpeg; do $im "$f.pict" ppm:"$f.ppm"; done
echo "fixtures made in $out"
