"""The outfit window the character sheet opens: a part chosen with its button takes the colour
picked on the palette, and the preview shows that part, and only that part, in the new colour."""
import unittest

import numpy

from harness.commands import poll
from worldscreen import WorldScreenTestCase, count_near, near

DRIVER = "OpenGL"
# The character sheet, 430 x 444 centred on the 800 x 600 client area, opens the outfit window,
# 259 x 332 centred, with its "outfit" button (54 x 16 at (101, 99)); aimed at the middles.
SHEET = (185, 78, 185 + 430, 78 + 444)
OUTFIT_BUTTON = (SHEET[0] + 101 + 27, SHEET[1] + 99 + 8)
OUTFIT = (271, 134)
BODY_BUTTON = (OUTFIT[0] + 54 + 27, OUTFIT[1] + 208 + 8)
# The preview box, 68 x 68 at (47, 85) of the window: (x, y, w, h) on the client area.
PREVIEW = (OUTFIT[0] + 47, OUTFIT[1] + 85, 68, 68)
# The palette's 11-pixel cells from (123, 84); colour index = row x 8 + 7 - column.
RED_INDEX = 124
RED_CELL = (OUTFIT[0] + 123 + 11 * (7 - RED_INDEX % 8) + 5, OUTFIT[1] + 84 + 11 * (RED_INDEX // 8) + 5)
# Colours of the sample person's outfit (palette entries of its colour key): the shirt's green
# (index 0x2C), the hair's violet (0x53), and the red picked instead of the green.
SHIRT, HAIR, RED = (78, 191, 32), (134, 59, 201), (248, 12, 32)
# A part shows in more pixels than this.
SHOWN = 20


class OutfitTest(WorldScreenTestCase):

    def test_the_body_button_lets_the_palette_recolour_the_body_and_nothing_else(self):
        with self.playing(DRIVER) as (server, client):
            game = self.view(client)
            client.key("ctrl+c")
            poll(lambda: self.covers(self.changed_part(game, self.view(client)), SHEET), 20,
                 "the character sheet")
            self.click(client, *OUTFIT_BUTTON)
            before = self.preview_showing(client, SHIRT, "the outfit preview")
            hair = near(before, HAIR)
            self.assertGreater(int(hair.sum()), SHOWN, "the hair in the preview")
            client.session.screenshot(client.log_path.with_name("outfit-before.png"))

            # The cell shows the colour it gives.
            cell = self.box_picture(client, (RED_CELL[0] - 2, RED_CELL[1] - 2, 4, 4))
            self.assertEqual(count_near(cell, RED), cell.shape[0] * cell.shape[1], cell.tolist())

            self.click(client, *BODY_BUTTON)
            self.click(client, *RED_CELL)
            after = self.preview_showing(client, RED, "the red shirt")
            client.session.screenshot(client.log_path.with_name("outfit-body-red.png"))
            self.assertLessEqual(count_near(after, SHIRT), SHOWN // 4, "no green shirt left")
            # The hair keeps its colour, pixel for pixel.
            numpy.testing.assert_array_equal(near(after, HAIR), hair)
            numpy.testing.assert_array_equal(after[hair], before[hair])
            # Only the body changed: nothing above the shirt's top row.
            changed_rows = numpy.flatnonzero((after != before).any(axis=(1, 2)))
            shirt_rows = numpy.flatnonzero(near(after, RED).any(axis=1))
            self.assertGreaterEqual(changed_rows.min(), shirt_rows.min() - 1)

    @staticmethod
    def covers(changed, box):
        """Whether the changed part (left, top, right, bottom, or None) takes in the whole box:
        the window drawn there, not a walker or the water changing meanwhile."""
        return changed is not None and changed[0] <= box[0] and changed[1] <= box[1] and \
            changed[2] >= box[2] and changed[3] >= box[3]

    def preview_showing(self, client, colour, what):
        """The preview box's picture, once it shows the colour."""
        pictures = []

        def showing():
            pictures.append(self.box_picture(client, PREVIEW))
            return count_near(pictures[-1], colour) > SHOWN
        poll(showing, 20, what)
        return pictures[-1]


if __name__ == "__main__":
    unittest.main()
