"""Reads the sample skin and font packs back by their formats and checks what the client needs."""
import os
import struct
import tempfile
import unittest

from datagen import font, skin
from datagen.imagepack import PIXEL_KEY, deciphered_pixels


def read_skin(data):
    version, count = struct.unpack_from('<IH', data, 0)
    pos, images = 6, {}
    for _ in range(count):
        image_id, w, h = struct.unpack_from('<3H', data, pos)
        pos += 6
        size = w * h * 4
        images[image_id] = (w, h, deciphered_pixels(data[pos:], size))
        pos += (size + 7) // 8 * 8
    return version, images, pos


def read_fonts(data):
    version, count = struct.unpack_from('<IH', data, 0)
    pos, fonts = 6, {}
    for _ in range(count):
        font_id, spacing, line, w, h = struct.unpack_from('<HhhHH', data, pos)
        pos += 10
        size = w * h * 4
        pixels = deciphered_pixels(data[pos:], size)
        pos += (size + 7) // 8 * 8
        (glyph_count,) = struct.unpack_from('<H', data, pos)
        pos += 2
        glyphs = {}
        for _ in range(glyph_count):
            code, sx, sy, w1, h1, advance = struct.unpack_from('<6H', data, pos)
            glyphs[code] = (sx, sy, w1 - 1, h1 - 1, advance)
            pos += 12
        fonts[font_id] = (spacing, line, w, h, pixels, glyphs)
    return version, fonts, pos


def contrast(first, second):
    """The contrast ratio of two colours by their relative luminance (sRGB)."""
    def luminance(colour):
        linear = [(c / 255 / 12.92) if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4
                  for c in colour]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def alpha_at(w, pixels, x, y):
    return pixels[(y * w + x) * 4 + 3]


class SampleDataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        skin.write_sample(cls.dir.name)
        font.write_sample(cls.dir.name)
        with open(os.path.join(cls.dir.name, 'Veltor.skin'), 'rb') as f:
            cls.skin = f.read()
        with open(os.path.join(cls.dir.name, 'Veltor.font'), 'rb') as f:
            cls.fonts = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_skin_parses_to_its_end(self):
        version, images, end = read_skin(self.skin)
        self.assertEqual(version, skin.VERSION)
        self.assertEqual(end, len(self.skin))
        self.assertTrue({1, 2, 3, 4, 6, 9}.issubset(images))

    def test_pixels_are_enciphered(self):
        _, images, _ = read_skin(self.skin)
        w, h, pixels = images[1]
        self.assertNotIn(pixels[:64], self.skin)

    def test_atlas_has_art_where_windows_cut_pieces(self):
        _, images, _ = read_skin(self.skin)
        w, h, pixels = images[1]
        opaque = [(54, 20), (69, 35), (68, 34), (93, 3), (110, 20), (75, 3), (0, 80), (53, 127),
                  (219, 253), (272, 300), (0, 251), (87, 304), (65, 236), (92, 249), (260, 227),
                  (256, 56), (291, 171), (80, 121), (98, 228), (228, 207), (395, 378),
                  (640, 0), (819, 198), (640, 199), (819, 371), (299, 240), (414, 355)]
        for x, y in opaque:
            self.assertEqual(alpha_at(w, pixels, x, y), 255, (x, y))
        # The inside of the frame blocks is clear, so corner pieces do not cover the centre.
        self.assertEqual(alpha_at(w, pixels, 56, 22), 0)
        self.assertEqual(alpha_at(w, pixels, 95, 5), 0)

    def test_captions_read_on_every_look_of_a_button(self):
        # Captions are white on a button at rest and grey 0xFF606060 on a pressed one (a chosen
        # tab or option); each stands out from the middle of its look by a contrast of at least
        # 4.5 : 1. Looks: the push button (219, 253 / 285, 54 x 16), the close button (0 / 36,
        # 80, 18 x 16).
        _, images, _ = read_skin(self.skin)
        w, _, pixels = images[1]
        white, grey = (255, 255, 255), (96, 96, 96)
        for (x, y, width, height), caption in [((219, 253, 54, 16), white),
                                               ((219, 285, 54, 16), grey),
                                               ((0, 80, 18, 16), white),
                                               ((36, 80, 18, 16), grey)]:
            at = ((y + height // 2) * w + x + 3) * 4
            face = tuple(pixels[at + 2 - channel] for channel in range(3))
            with self.subTest(look=(x, y)):
                self.assertGreaterEqual(contrast(caption, face), 4.5, face)

    def test_every_smiley_cell_has_ink(self):
        _, images, _ = read_skin(self.skin)
        w, h, pixels = images[1]
        for n in range(1, 34):
            x0 = (n - 1) * 12
            ink = sum(alpha_at(w, pixels, x0 + i, 372 + j) > 0 for i in range(12) for j in range(12))
            self.assertGreater(ink, 20, n)

    def test_status_icons_cover_every_effect(self):
        _, images, _ = read_skin(self.skin)
        w, h, pixels = images[9]
        self.assertEqual((w, h), (360, 12))

    def test_fonts_hold_every_code_from_32_to_255(self):
        version, fonts, end = read_fonts(self.fonts)
        self.assertEqual(version, font.VERSION)
        self.assertEqual(end, len(self.fonts))
        self.assertEqual(set(fonts), {1, 2})
        for font_id, (spacing, line, w, h, pixels, glyphs) in fonts.items():
            self.assertEqual(set(glyphs), set(range(32, 256)), font_id)
            self.assertGreater(line, 0)
            for code, (sx, sy, gw, gh, advance) in glyphs.items():
                self.assertLessEqual(sx + gw, w)
                self.assertLessEqual(sy + gh, h)
            self.assertTrue(all(g[4] > 0 for g in glyphs.values()), font_id)
            self.assertEqual(glyphs[32][2:4], (0, 0))

    def test_glyphs_are_white_with_coverage_alpha(self):
        # Font 2's glyphs are white ink; font 1's ink lies over a black rim one pixel right of
        # and below it: the bottom-right pixel of a cell, past the ink, is rim alone.
        _, fonts, _ = read_fonts(self.fonts)
        for font_id, rim in ((1, True), (2, False)):
            spacing, line, w, h, pixels, glyphs = fonts[font_id]
            sx, sy, gw, gh, advance = glyphs[ord('I')]
            cell = [[pixels[((sy + j) * w + sx + i) * 4:((sy + j) * w + sx + i) * 4 + 4]
                     for i in range(gw)] for j in range(gh)]
            flat = [p for row in cell for p in row]
            self.assertTrue(all(p[0] == p[1] == p[2] for p in flat), font_id)
            self.assertTrue(any(p[0] == 255 and p[3] > 0 for p in flat), font_id)
            rim_pixels = [p for p in flat if p[3] > 0 and p[0] == 0]
            self.assertEqual(bool(rim_pixels), rim, font_id)
            if rim:
                inked_rows = [j for j, row in enumerate(cell) if any(p[3] for p in row)]
                corner = cell[inked_rows[-1]][gw - 1]
                self.assertEqual((corner[0], corner[3] > 0), (0, True))

    def test_glyph_cells_end_at_the_ink(self):
        # Some glyph inks the top row of the cells and some the bottom row, so that text starts
        # where the client draws it; a line fits the 11 rows the lists' and chat pages' 12-pixel
        # pitch and the inputs' 18-pixel boxes leave it.
        _, fonts, _ = read_fonts(self.fonts)
        for font_id, (spacing, line, w, h, pixels, glyphs) in fonts.items():
            def inked_rows(glyph):
                sx, sy, gw, gh, _ = glyph
                return {j for j in range(gh) for i in range(gw)
                        if pixels[((sy + j) * w + sx + i) * 4 + 3]}
            heights = {g[3] for g in glyphs.values() if g[2]}
            self.assertEqual(len(heights), 1, font_id)
            cell_height = heights.pop()
            self.assertLessEqual(cell_height, 11, font_id)
            rows = set().union(*(inked_rows(g) for g in glyphs.values() if g[2]))
            self.assertIn(0, rows, font_id)
            self.assertIn(cell_height - 1, rows, font_id)

    def test_pixel_key_is_sixteen_bytes(self):
        self.assertEqual(len(PIXEL_KEY), 16)


if __name__ == '__main__':
    unittest.main()
