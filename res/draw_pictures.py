#!/usr/bin/env python3
"""Draws Lexiweave's pictures: lexiweave.ico, banner.bmp, banner-3x.bmp, hand.cur and the
installer's installer-header.bmp and installer-side.bmp, beside this file.

ImageMagick only rasterises (shapes and text) into raw pixels; this script writes every file
format itself, so the headers are exactly what Windows expects and the bytes come out the
same on every run. Needs the Debian packages imagemagick and fonts-dejavu-core.
Run it through draw_pictures.sh, which checks for both first.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu/"
BOLD, BOOK = FONTS + "DejaVuSans-Bold.ttf", FONTS + "DejaVuSans.ttf"

ICON_SIZES = (16, 20, 24, 30, 32, 36, 40, 48, 60, 64, 72, 96, 120)
SUPERSAMPLE = 8  # the mark is drawn 8x larger and box-averaged down: clean edges at 16 px

NAVY = "#1B2550"
# One colour for each keyword match type the program builds: broad, phrase, exact.
STRANDS = ("#FFB547", "#FF6B6B", "#3DD6A3")
THREAD = "#F4F6FB"


def magick(*args):
    """Runs ImageMagick's convert and returns what it wrote to stdout.

    One thread only: the result must not depend on how the work was split."""
    env = dict(os.environ, MAGICK_THREAD_LIMIT="1")
    return subprocess.run(["convert", *args], check=True, stdout=subprocess.PIPE, env=env).stdout


# ---------------------------------------------------------------- the mark


def mark_mvg(px, shade):
    """The mark as ImageMagick draw commands for a px-by-px square.

    A short keyword list stitched by one thread: three coloured bars (the match types, in
    lengths that read as lines of a list) on a rounded navy tile, and a light thread that
    passes over the first bar, under the second and over the third. Laid out on a 16-unit
    grid so that at 16 px every bar and thread edge falls on a pixel edge. ImageMagick puts
    pixel centres on whole numbers, so every coordinate is moved half a pixel back.
    shade adds small shadows where the thread crosses: only big sizes have room for them."""
    u = px / 16

    def p(x, y):
        return f"{x * u - 0.5:.3f},{y * u - 0.5:.3f}"

    def box(x0, y0, x1, y1, colour, radius=0):
        corners = f" {radius * u:.3f},{radius * u:.3f}" if radius else ""
        return [f"fill '{colour}'", f"{'round' if radius else ''}rectangle {p(x0, y0)} {p(x1, y1)}{corners}"]

    bars = ((3, 14, STRANDS[0]), (7, 12, STRANDS[1]), (11, 10, STRANDS[2]))  # top, right end
    tx = 4  # the thread runs from x 4 to 6
    cmds = [
        "push defs",
        f"push gradient 'tile' linear 0,0 0,{px}",
        "stop-color '#2E3D7C' 0",
        f"stop-color '{NAVY}' 1",
        "pop gradient",
        "pop defs",
        "stroke none",
        # In its own context: a gradient fill, once set, would win over every later fill colour.
        "push graphic-context",
        "fill 'url(#tile)'",
        f"roundrectangle {p(0, 0)} {p(16, 16)} {3.5 * u:.3f},{3.5 * u:.3f}",
        "pop graphic-context",
    ]
    # The thread first, whole, with round ends a unit past the outer bars ...
    cmds += box(tx, 2, tx + 2, 14, THREAD, 1)
    # ... then the bars, which hide it where it passes under ...
    for y, end, colour in bars:
        if shade and y == 7:  # where the thread goes under: the bar's shadow on it, above and below
            cmds += box(tx, y - 0.5, tx + 2, y + 2.5, "#1B255059")
        cmds += box(2, y, end, y + 2, colour, 1)
    # ... then the pieces of thread that pass over the first and last bar, each with its
    # shadow on the bar beside it.
    for y, _, _ in (bars[0], bars[2]):
        if shade:
            cmds += box(tx - 0.4, y, tx + 2.4, y + 2, "#1B255059")
        cmds += box(tx, y, tx + 2, y + 2, THREAD)
    return "\n".join(cmds)


def draw_mark(size):
    """The mark as size*size RGBA pixels (bytes, top row first)."""
    big = size * SUPERSAMPLE
    mvg = mark_mvg(big, shade=size >= 32)
    raw = magick("-size", f"{big}x{big}", "xc:none", "-draw", mvg, "-depth", "8", "rgba:-")
    return box_down(raw, big, SUPERSAMPLE)


def box_down(raw, big, k):
    """Averages each k*k block of RGBA pixels into one, weighting colour by alpha so the
    transparent (black) pixels around the tile do not darken its rounded edge."""
    size = big // k
    out = bytearray(size * size * 4)
    for oy in range(size):
        for ox in range(size):
            r = g = b = a = 0
            for y in range(oy * k, oy * k + k):
                i = (y * big + ox * k) * 4
                for j in range(i, i + 4 * k, 4):
                    w = raw[j + 3]
                    r += raw[j] * w
                    g += raw[j + 1] * w
                    b += raw[j + 2] * w
                    a += w
            alpha = (a + k * k // 2) // (k * k)
            if alpha:  # else it stays 0, 0, 0, 0: fully transparent, as the AND mask will say
                o = (oy * size + ox) * 4
                out[o:o + 4] = bytes((r // a, g // a, b // a, alpha))
    return bytes(out)


# ---------------------------------------------------------------- lexiweave.ico


def dib(size, rgba):
    """One icon image: BITMAPINFOHEADER (height doubled, as icons count both masks),
    BGRA rows bottom-up, then a 1-bit AND mask (1 = transparent) for programs that
    ignore alpha, its rows padded to 4 bytes."""
    head = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels, mask = bytearray(), bytearray()
    stride = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        row = rgba[y * size * 4:(y + 1) * size * 4]
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
        bits = bytearray(stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return head + pixels + mask


def write_icon(path):
    """ICONDIR (type 1), one 16-byte ICONDIRENTRY per size, then the images in that order."""
    images = [dib(s, draw_mark(s)) for s in ICON_SIZES]
    offset = 6 + 16 * len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    for size, image in zip(ICON_SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- banner.bmp

BANNER_W, BANNER_H = 948, 85
MASTER_SCALE = 3  # banner-3x.bmp; the program's BANNER_MASTER_SCALE


def text_width(font, points, text):
    return int(magick("-font", font, "-pointsize", str(points), f"label:{text}", "-format", "%w", "info:"))


def draw_banner(tmp, scale=1):
    """948x85 RGB pixels, times scale: a soft white-to-blue wash, the mark, the name with the
    tagline under it, a "visit" button on the right and along the bottom a thin strip that
    runs through the three bar colours of the mark. Every length is multiplied by scale, so
    the larger copy is the same picture with finer detail, for the window to draw down to
    any screen's scale."""
    s = scale
    width, height = BANNER_W * s, BANNER_H * s
    mark = os.path.join(tmp, "mark.rgba")
    with open(mark, "wb") as f:
        f.write(draw_mark(60 * s))
    cta = "Visit lexiweave.example \u203a"
    cta_w = text_width(BOLD, 14 * s, cta)
    right = width - 24 * s  # the button's right edge
    left = right - cta_w - 36 * s  # 18 px of padding either side of its text
    strip = 3 * s
    return magick(
        # -rotate -90 turns the top-to-bottom gradient so it runs left to right.
        "-size", f"{height}x{width}", "gradient:#FFFFFF-#DCE4F5", "-rotate", "-90",
        "-size", f"{60 * s}x{60 * s}", "-depth", "8", f"rgba:{mark}",
        "-geometry", f"+{18 * s}+{11 * s}", "-composite",
        "-font", BOLD, "-pointsize", str(40 * s), "-fill", NAVY,
        "-annotate", f"+{92 * s}+{46 * s}", "Lexiweave",
        "-font", BOOK, "-pointsize", str(16 * s), "-fill", "#4A5578",
        "-annotate", f"+{94 * s}+{70 * s}", 'Broad, "phrase" and [exact] keyword lists in one click',
        "-fill", NAVY, "-draw", f"roundrectangle {left},{26 * s} {right},{56 * s} {15 * s},{15 * s}",
        "-font", BOLD, "-pointsize", str(14 * s), "-fill", "#FFFFFF",
        "-annotate", f"+{left + 18 * s}+{46 * s}", cta,
        *strip_args(width, strip, height - strip),
        "-depth", "8", "rgb:-",
    )


def strip_args(length, thickness, at):
    """ImageMagick arguments that lay the mark's colour strip along the bottom, `thickness`
    high and `length` long, at row `at`: two gradients, coral to amber and amber to mint, side
    by side (coral straight to mint would pass through a muddy grey)."""
    return ["(", "-size", f"{thickness}x{length // 2}", f"gradient:{STRANDS[1]}-{STRANDS[0]}",
            "-size", f"{thickness}x{length - length // 2}", f"gradient:{STRANDS[0]}-{STRANDS[2]}",
            "-append", "-rotate", "-90", ")", "-geometry", f"+0+{at}", "-composite"]


# ---------------------------------------------------------------- the installer's pictures

# The sizes the installer's pages show them at: the picture beside the finish page's text,
# and the one at the right of every other page's heading.
SIDE_W, SIDE_H = 164, 314
HEADER_W, HEADER_H = 150, 57


def draw_installer_side(tmp):
    """164x314 RGB pixels: the banner's wash, top to bottom, the mark, the name, the tagline
    in three lines, and the strip of the mark's colours along the bottom."""
    mark = os.path.join(tmp, "side-mark.rgba")
    with open(mark, "wb") as f:
        f.write(draw_mark(80))
    lines = ('Broad, "phrase" and', "[exact] keyword lists", "in one click")
    args = ["-size", f"{SIDE_W}x{SIDE_H}", "gradient:#FFFFFF-#DCE4F5",
            "-size", "80x80", "-depth", "8", f"rgba:{mark}", "-geometry", "+42+56", "-composite",
            "-gravity", "north", "-font", BOLD, "-pointsize", "25", "-fill", NAVY,
            "-annotate", "+0+150", "Lexiweave",
            "-font", BOOK, "-pointsize", "12", "-fill", "#4A5578"]
    for i, line in enumerate(lines):
        args += ["-annotate", f"+0+{190 + 17 * i}", line]
    args += ["-gravity", "northwest"] + strip_args(SIDE_W, 3, SIDE_H - 3) + ["-depth", "8", "rgb:-"]
    return magick(*args)


def draw_installer_header(tmp):
    """150x57 RGB pixels: the mark and the name on the banner's wash, left to right, the strip
    of the mark's colours along the bottom."""
    mark = os.path.join(tmp, "header-mark.rgba")
    with open(mark, "wb") as f:
        f.write(draw_mark(36))
    return magick(
        "-size", f"{HEADER_H}x{HEADER_W}", "gradient:#FFFFFF-#DCE4F5", "-rotate", "-90",
        "-size", "36x36", "-depth", "8", f"rgba:{mark}", "-geometry", "+8+9", "-composite",
        "-font", BOLD, "-pointsize", "16", "-fill", NAVY, "-annotate", "+50+33", "Lexiweave",
        *strip_args(HEADER_W, 3, HEADER_H - 3), "-depth", "8", "rgb:-")


def write_bmp(path, width, height, rgb):
    """BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, BI_RGB, rows bottom-up in BGR order,
    each padded to a multiple of 4 bytes."""
    stride = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for y in reversed(range(height)):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for x in range(0, len(row), 3):
            body += bytes((row[x + 2], row[x + 1], row[x]))
        body += bytes(stride - width * 3)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + body)


# ---------------------------------------------------------------- hand.cur

# The pointing hand, drawn by hand: X black, o white, anything else transparent.
# The tip of the index finger is at column 5, row 0: the hot spot.
HAND = """
.....XX
....XooX
....XooX
....XooX
....XooX
....XooXXX
....XooXooXXX
....XooXooXooXXX
....XooXooXooXooX
.XX.XooXooXooXooX
XooXXooXooXooXooX
XoooXoooooooooooX
.XooXoooooooooooX
.XooooooooooooooX
..XoooooooooooooX
...XooooooooooooX
...XoooooooooooX
....XooooooooooX
.....XoooooooooX
.....XoooooooooX
.....XoooooooooX
.....XXXXXXXXXXX
"""
HOTSPOT = (5, 0)


def write_cursor(path):
    """A classic monochrome cursor:
      ICONDIR        reserved 0, type 2 (cursor), count 1                      6 bytes
      ICONDIRENTRY   32, 32, 2 colours, 0, hot spot x, hot spot y,
                     size of the image, its offset (22)                       16 bytes
      image          BITMAPINFOHEADER (height 64: XOR and AND masks)          40 bytes
                     colour table: 0 = black, 1 = white                        8 bytes
                     XOR mask, 32 rows of 4 bytes, bottom row first          128 bytes
                     AND mask, 32 rows of 4 bytes, bottom row first          128 bytes
    Each pixel is (AND, XOR): transparent (1, 0), black (0, 0), white (0, 1)."""
    rows = HAND.strip("\n").split("\n")
    xor, and_ = bytearray(), bytearray()
    for y in reversed(range(32)):
        line = rows[y] if y < len(rows) else ""
        x_bits = a_bits = 0
        for x in range(32):
            c = line[x] if x < len(line) else "."
            x_bits = x_bits << 1 | (c == "o")
            a_bits = a_bits << 1 | (c not in "Xo")
        xor += x_bits.to_bytes(4, "big")
        and_ += a_bits.to_bytes(4, "big")
    image = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    image += bytes((0, 0, 0, 0, 255, 255, 255, 0)) + xor + and_
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, *HOTSPOT, len(image), 22)
    with open(path, "wb") as f:
        f.write(head + image)


# ---------------------------------------------------------------- reading them back


def check_bmp(bmp, width, height, need):
    data = open(bmp, "rb").read()
    stride = (width * 3 + 3) // 4 * 4
    need(data[:2] == b"BM" and struct.unpack_from("<I", data, 2)[0] == len(data), f"{bmp}: file header")
    need(struct.unpack_from("<IiiHHI", data, 14) == (40, width, height, 1, 24, 0), f"{bmp}: info header")
    need(len(data) == 54 + stride * height, f"{bmp}: length")
    # The first row stored is the bottom one: the strip, which starts coral (BGR order).
    coral_bgr = bytes.fromhex(STRANDS[1][1:])[::-1]
    need(data[54:57] == coral_bgr, f"{bmp}: upside down")


def check(ico, bmp, master, cur, side, header):
    """Reads each file back the way Windows would and stops on the first thing wrong."""

    def need(ok, what):
        if not ok:
            sys.exit(f"draw_pictures: {what}")

    data = open(ico, "rb").read()
    need(struct.unpack_from("<HHH", data) == (0, 1, len(ICON_SIZES)), "icon directory")
    for i, size in enumerate(ICON_SIZES):
        w, h, _, _, planes, bits, length, at = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        hdr = struct.unpack_from("<IiiHHI", data, at)
        need((w, h, planes, bits) == (size, size, 1, 32), f"icon entry {size}")
        need(hdr == (40, size, 2 * size, 1, 32, 0), f"icon image header {size}")
        need(length == 40 + size * size * 4 + (size + 31) // 32 * 4 * size, f"icon image length {size}")
        # Rows are stored bottom-up: the top bar (amber) must come out at the top, the
        # tile's rounded corner must be transparent in colour and in the AND mask.
        u = size / 16
        b, g, r, a = data[at + 40 + ((size - 1 - int(4 * u)) * size + int(10 * u)) * 4:][:4]
        need("#%02X%02X%02X" % (r, g, b) == STRANDS[0] and a == 255, f"icon {size}: top bar not amber")
        top_left = data[at + 40 + (size - 1) * size * 4:][:4]
        mask_top = data[at + 40 + size * size * 4 + (size - 1) * ((size + 31) // 32 * 4)]
        need(top_left == bytes(4) and mask_top & 0x80, f"icon {size}: corner not transparent")

    check_bmp(bmp, BANNER_W, BANNER_H, need)
    check_bmp(master, BANNER_W * MASTER_SCALE, BANNER_H * MASTER_SCALE, need)
    check_bmp(side, SIDE_W, SIDE_H, need)
    check_bmp(header, HEADER_W, HEADER_H, need)

    data = open(cur, "rb").read()
    need(struct.unpack_from("<HHH", data) == (0, 2, 1), "cursor directory")
    w, h, _, _, hx, hy, length, at = struct.unpack_from("<BBBBHHII", data, 6)
    need((w, h, hx, hy, at, at + length) == (32, 32, *HOTSPOT, 22, len(data)), "cursor entry")
    need(struct.unpack_from("<IiiHHI", data, at) == (40, 32, 64, 1, 1, 0), "cursor header")
    xor, and_ = data[at + 48:at + 176], data[at + 176:at + 304]
    need(all(not (a & x) for a, x in zip(and_, xor)), "cursor: XOR set where AND says transparent")
    # Decode the masks back into the drawing (rows bottom-up) and compare.
    drawn = [l.ljust(32, ".") for l in HAND.strip("\n").split("\n")]
    drawn += ["." * 32] * (32 - len(drawn))
    for y in range(32):
        at_row = (31 - y) * 4
        a_bits = int.from_bytes(and_[at_row:at_row + 4], "big")
        x_bits = int.from_bytes(xor[at_row:at_row + 4], "big")
        row = "".join("." if a_bits >> (31 - x) & 1 else "o" if x_bits >> (31 - x) & 1 else "X"
                      for x in range(32))
        need(row == drawn[y], f"cursor row {y} differs from the drawing")
    need(drawn[HOTSPOT[1]][HOTSPOT[0]] == "X", "cursor hot spot is not on the fingertip's outline")


def main():
    for font in (BOLD, BOOK):
        if not os.path.exists(font):
            sys.exit(f"draw_pictures: {font} is missing: apt-get install -y fonts-dejavu-core")
    ico, bmp, master, cur, side, header = (
        os.path.join(HERE, n) for n in ("lexiweave.ico", "banner.bmp", "banner-3x.bmp", "hand.cur",
                                        "installer-side.bmp", "installer-header.bmp"))
    write_icon(ico)
    with tempfile.TemporaryDirectory() as tmp:
        write_bmp(bmp, BANNER_W, BANNER_H, draw_banner(tmp))
        write_bmp(master, BANNER_W * MASTER_SCALE, BANNER_H * MASTER_SCALE,
                  draw_banner(tmp, MASTER_SCALE))
        write_bmp(side, SIDE_W, SIDE_H, draw_installer_side(tmp))
        write_bmp(header, HEADER_W, HEADER_H, draw_installer_header(tmp))
    write_cursor(cur)
    check(ico, bmp, master, cur, side, header)
    print("drew", ico, bmp, master, cur, side, header, sep="\n  ")


if __name__ == "__main__":
    main()
