#!/usr/bin/env bash
# Writes the outside picture seeds of fuzz_bmp, fuzz_png and fuzz_jpeg: one small file of each
# kind another program writes (ImageMagick's convert), so that the fuzzers start from every
# decoder path. Kinds convert does not write (RLE4, top-down) are derived from its files by a
# few lines of Python that only rewrite the pixel block. The graphics tests read some of these
# files too. Run from anywhere; rewrites fuzz/corpus/fuzz_{bmp,png,jpeg}/im_*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bmp="$root/fuzz/corpus/fuzz_bmp" png="$root/fuzz/corpus/fuzz_png" jpg="$root/fuzz/corpus/fuzz_jpeg"
mkdir -p "$bmp" "$png" "$jpg"
rm -f "$bmp"/im_* "$png"/im_* "$jpg"/im_*
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The scene: a diagonal gradient with a white disc and a dark bar, 24 x 16 pixels (odd rows and
# a width that is no multiple of 8 in the 1- and 4-bit rows).
src="$work/scene.png"
convert -size 23x15 gradient:'#1060c0'-'#f0a020' -rotate 0 \
  -fill white -draw 'circle 8,7 12,7' -fill '#202020' -draw 'rectangle 15,2 18,12' "PNG24:$src"
alpha="$work/alpha.png"
convert "$src" \( -size 23x15 gradient:white-black \) -alpha off -compose CopyOpacity -composite "PNG32:$alpha"

# BMP
convert "$src" -type Bilevel BMP3:"$bmp/im_pal1.bmp"
convert "$src" -colors 16 -type Palette -compress None BMP3:"$bmp/im_pal4.bmp"
convert "$src" -colors 200 -type Palette -compress None BMP3:"$bmp/im_pal8.bmp"
convert "$src" -colors 200 -type Palette -compress RLE BMP3:"$bmp/im_rle8.bmp"
convert "$src" -colors 200 -type Palette BMP2:"$bmp/im_core8.bmp"
convert "$src" -type TrueColor BMP2:"$bmp/im_core24.bmp"
convert "$src" -type TrueColor BMP3:"$bmp/im_rgb24.bmp"
convert "$src" -define bmp:subtype=RGB565 BMP:"$bmp/im_bitfields565.bmp"
convert "$src" -define bmp:subtype=RGB555 BMP:"$bmp/im_bitfields555.bmp"
convert "$alpha" -define bmp:subtype=ARGB8888 BMP:"$bmp/im_v5_argb32.bmp"
python3 - "$bmp" <<'EOF'
import struct, sys
d = sys.argv[1]

def parts(name):
    b = open(f"{d}/{name}", "rb").read()
    off = struct.unpack_from("<I", b, 10)[0]
    w, h, planes, bits = struct.unpack_from("<iiHH", b, 18)
    return bytearray(b), off, w, h, bits

# Top-down: the rows of the 24-bit file in the other order, height negative.
b, off, w, h, bits = parts("im_rgb24.bmp")
stride = (w * bits + 31) // 32 * 4
rows = [b[off + y * stride: off + (y + 1) * stride] for y in range(h)]
b[off:off + h * stride] = b"".join(reversed(rows))
struct.pack_into("<i", b, 22, -h)
open(f"{d}/im_topdown24.bmp", "wb").write(b)

# RLE4 from the 4-bit file: each row as runs of equal index pairs, end of line, end of bitmap.
b, off, w, h, bits = parts("im_pal4.bmp")
stride = (w * 4 + 31) // 32 * 4
out = bytearray()
for y in range(h):
    row = b[off + y * stride: off + (y + 1) * stride]
    px = [(row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(w)]
    x = 0
    while x < w:
        n = 1
        while x + n < w and n < 255 and px[x + n] == px[x]:
            n += 1
        out += bytes([n, (px[x] << 4) | px[x]])
        x += n
    out += b"\x00\x00"
out += b"\x00\x01"
head = bytearray(b[:off])
struct.pack_into("<I", head, 30, 2)          # compression: RLE4
struct.pack_into("<I", head, 34, len(out))   # image size
struct.pack_into("<I", head, 2, off + len(out))
open(f"{d}/im_rle4.bmp", "wb").write(head + out)
EOF

# PNG
convert "$src" -colors 64 PNG8:"$png/im_palette.png"
convert "$alpha" -colors 64 PNG8:"$png/im_palette_trns.png"
convert "$src" -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 "$png/im_grey8.png"
convert "$src" -colorspace Gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1 "$png/im_grey1.png"
convert "$alpha" -colorspace Gray -define png:color-type=4 "$png/im_grey_alpha.png"
convert "$src" -depth 16 PNG48:"$png/im_rgb16.png"
convert "$alpha" -depth 16 PNG64:"$png/im_rgba16.png"
convert "$alpha" PNG32:"$png/im_rgba8.png"
convert "$src" -interlace PNG PNG24:"$png/im_interlaced.png"

# JPEG
convert "$src" -quality 85 "$jpg/im_baseline.jpg"
convert "$src" -quality 85 -interlace JPEG "$jpg/im_progressive.jpg"
convert "$src" -quality 85 -sampling-factor 1x1 "$jpg/im_444.jpg"
convert "$src" -quality 85 -colorspace Gray "$jpg/im_grey.jpg"
convert "$src" -quality 85 -colorspace CMYK "$jpg/im_cmyk.jpg"
convert "$src" -quality 85 -define jpeg:restart-interval=1 "$jpg/im_restart.jpg"

ls -l "$bmp"/im_* "$png"/im_* "$jpg"/im_* | awk '{ print $5, $NF }'
