"""Writes data/Veltor.font, the font pack: a u32 revision, a u16 font count, then per font its u16
id, i16 letter spacing, i16 line height, u16 image width and height, the image pixels (32-bit
0xAARRGGBB little-endian, padded to a multiple of 8 bytes and enciphered with the pixel key), a
u16 glyph count and 12-byte glyph records: u16 code, sx, sy, width + 1, height + 1, advance.

The sample fonts are rasterised from DejaVu Sans, each with a glyph for every code 32 to 255 of
Windows-1252: font 1 (the interface font: buttons, option rows, bars and counts) at 8 pixels, font
2 (labels, lists, inputs, chat and books) at 9. At these sizes the texts fit the client's fixed
places: a line is at most 11 rows, within the 12-pixel pitch of lists and chat pages and within
the 18-pixel input boxes, which draw their text 5 pixels down.

Glyphs are white with the coverage as alpha, so that the client tints them with the text colour.
Each glyph cell starts at the pen position on the line's top row, which is the highest row any
glyph inks (the face's ascent leaves empty rows above it at small sizes, which would put text
low in its box); the cells reach down to the lowest inked row, and a bitmap includes the glyph's
offset from the top row.

Font 1 also writes the names over the persons in the world, where thin light strokes are lost on
the meadow: its glyphs carry a black rim one pixel right of and below their ink, which the tint
leaves black, and their bitmaps and cells are one pixel wider and higher for it (its lines still
fit 11 rows). The pen moves as before: the rim may reach under the next glyph's first column."""
import os
import struct
from dataclasses import dataclass, field

import numpy
from PIL import Image, ImageDraw, ImageFont

from datagen.imagepack import bgra, enciphered_pixels

VERSION = 12
FILE_NAME = 'Veltor.font'
DEJAVU = '/usr/share/fonts/truetype/dejavu/'
ATLAS_WIDTH = 256
FIRST_CODE, LAST_CODE = 32, 255


@dataclass
class Glyph:
    code: int
    sx: int
    sy: int
    width: int
    height: int
    advance: int

    def record(self):
        return struct.pack('<6H', self.code, self.sx, self.sy, self.width + 1, self.height + 1,
                           self.advance)


@dataclass
class FontData:
    font_id: int
    letter_spacing: int
    line_height: int
    image: Image.Image
    glyphs: list = field(default_factory=list)


def pack_font(font):
    header = struct.pack('<HhhHH', font.font_id, font.letter_spacing, font.line_height,
                         font.image.width, font.image.height)
    glyphs = struct.pack('<H', len(font.glyphs)) + b''.join(g.record() for g in font.glyphs)
    return header + enciphered_pixels(bgra(font.image)) + glyphs


def pack_fonts(version, fonts):
    return struct.pack('<IH', version, len(fonts)) + b''.join(pack_font(f) for f in fonts)


def character(code):
    """The character of a Windows-1252 code; the five codes the code page leaves undefined
    show a question mark, the delete code nothing, and the soft hyphen (which nothing in the
    client hyphenates by) a hyphen."""
    try:
        ch = bytes([code]).decode('cp1252')
    except UnicodeDecodeError:
        return '?'
    return {127: '', 173: '-'}.get(code, ch)


def with_rim(coverage):
    """A glyph's ink (an 'L' image of coverage) over its black rim, one pixel right of and below
    the ink, as white and black with alpha on a bitmap one pixel wider and higher."""
    ink = numpy.zeros((coverage.height + 1, coverage.width + 1))
    ink[:-1, :-1] = numpy.asarray(coverage, dtype=float) / 255
    rim = numpy.zeros_like(ink)
    for dy, dx in ((0, 1), (1, 0), (1, 1)):
        rim[dy:, dx:] = numpy.maximum(rim[dy:, dx:], ink[:ink.shape[0] - dy, :ink.shape[1] - dx])
    alpha = ink + rim * (1 - ink)
    white = numpy.divide(ink, alpha, out=numpy.zeros_like(ink), where=alpha > 0)
    rgba = numpy.stack([white, white, white, alpha], axis=-1)
    return Image.fromarray(numpy.round(rgba * 255).astype(numpy.uint8), 'RGBA')


def rasterise(font_id, face, size, letter_spacing, line_height, rim=False):
    """Draws every code into an atlas, row after row of cells one line high; with `rim`, each
    glyph over its black rim."""
    font = ImageFont.truetype(DEJAVU + face, size)
    inked = [font.getbbox(character(code), anchor='la') for code in range(FIRST_CODE, LAST_CODE + 1)
             if character(code).strip()]
    top = min(box[1] for box in inked)
    ink_height = max(box[3] for box in inked) - top
    margin = 1 if rim else 0
    cell_height = ink_height + margin
    cells = []
    for code in range(FIRST_CODE, LAST_CODE + 1):
        ch = character(code)
        advance = round(font.getlength(ch)) if ch else round(font.getlength(' '))
        # Space-like codes get an empty glyph; the others a bitmap as wide as their ink reaches,
        # and a pen move at least as wide, so that no glyph inks over the next one.
        right = max(0, font.getbbox(ch, anchor='la')[2]) if ch.strip() else 0
        cells.append((code, ch, right, max(advance, right)))
    rows, x, y = [], 0, 0
    for code, ch, right, advance in cells:
        width = right + margin if right else 0
        if x + width > ATLAS_WIDTH:
            x, y = 0, y + cell_height + 1
        rows.append(Glyph(code, x, y, width, cell_height if width else 0, advance))
        x += width + 1
    height = 1
    while height < y + cell_height:
        height *= 2
    image = Image.new('RGBA', (ATLAS_WIDTH, height), (255, 255, 255, 0))
    for glyph, (code, ch, right, _) in zip(rows, cells):
        if glyph.width:
            # Drawn into its own cell so that no neighbour's ink bleeds into it.
            cell = Image.new('L', (right, ink_height), 0)
            ImageDraw.Draw(cell).text((0, -top), ch, font=font, fill=255, anchor='la')
            if rim:
                image.paste(with_rim(cell), (glyph.sx, glyph.sy))
            else:
                white = Image.new('RGBA', cell.size, (255, 255, 255, 255))
                white.putalpha(cell)
                image.paste(white, (glyph.sx, glyph.sy))
    return FontData(font_id, letter_spacing, line_height, image, rows)


def sample_fonts():
    return [rasterise(1, 'DejaVuSans.ttf', 8, 0, 12, rim=True),
            rasterise(2, 'DejaVuSans.ttf', 9, 0, 12)]


def write_sample(data_dir):
    with open(os.path.join(data_dir, FILE_NAME), 'wb') as f:
        f.write(pack_fonts(VERSION, sample_fonts()))
