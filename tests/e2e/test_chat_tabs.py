"""The chat tabs under the mouse, in the normal layout and in the wide one with the chat at the
bottom (a new player's settings): a click on a tab shows its page, a right click opens the tab's
menu, whose "Clear contents" empties the page, and the channel-list button opens the list."""
import unittest

import numpy

from worldscreen import WorldScreenTestCase, mean_difference

# On the 800 x 600 client area, tabs are 54 wide and start 36 pixels into their chat box, after
# the channel-list button and the left arrow; each entry: the box's left edge and the top of its
# tab strip, and the tabs' channels in order.
TAB_WIDTH, FIRST_TAB, TAB_HEIGHT = 54, 36, 16
# Normal layout: the console (787 x 220, the experience bar on) at (6, 380); the main box at
# (10, 453) with Main and the preset's World and Help, the second box at (401, 453) with Info and
# NPC.
NORMAL = dict(settings={}, boxes=[(10, 453, ["Main", "World", "Help"]),
                                  (401, 453, ["Info", "NPC"])])
# Wide layout with both side columns and the chat at the bottom: the console (478 x 199) at
# (156, 391), its one box at (160, 395) with every tab, the strip along the box's bottom.
WIDE = dict(settings=dict(widescreen="true", chatbottom="true", panel="true", inventory="true",
                          push="true"),
            boxes=[(160, 578, ["Main", "World", "Help", "NPC", "Info"])])
# The tab menu: a title band, then rows of 20 pixels from 47 below its top; opened at the click,
# or above it when it would leave the screen.
MENU_FIRST_ROW, MENU_ROW = 47, 20
MENU_TITLED_HEIGHT = 49
# What differs less than this (mean, 0 to 255) counts as the same picture.
SAME = 1.5


class ChatTabsTest(WorldScreenTestCase):

    def right_click(self, client, x, y):
        client.click(x, y, 3, area=self.area(client))

    @staticmethod
    def tab_point(left, top, index):
        return left + FIRST_TAB + TAB_WIDTH * index + TAB_WIDTH // 2, top + TAB_HEIGHT // 2

    def check_tabs(self, layout):
        with self.playing("OpenGL", channels="World,Help,NPC", **layout["settings"]) as (
                server, client):
            for left, top, names in layout["boxes"]:
                with self.subTest(box=names[0]):
                    first = self.view(client)
                    shown = first
                    for index, name in enumerate(names[1:], 1):
                        self.click(client, *self.tab_point(left, top, index))
                        now = self.view(client)
                        self.assertIsNotNone(self.changed_part(shown, now), name + " shown")
                        shown = now
                    # Back on the first tab, its page is as it was.
                    self.click(client, *self.tab_point(left, top, 0))
                    self.assertLess(mean_difference(numpy.asarray(first),
                                                    numpy.asarray(self.view(client))), SAME)

                    # The second tab's menu: its first row clears the page.
                    x, y = self.tab_point(left, top, 1)
                    self.click(client, x, y)
                    before = self.view(client)
                    self.right_click(client, x, y)
                    menu = self.view(client)
                    changed = self.changed_part(before, menu)
                    self.assertIsNotNone(changed, "the menu of " + names[1])
                    self.assertGreaterEqual(changed[2] - changed[0], 100, changed)
                    # Clear contents, Enable logging, a line and Close channel.
                    height = MENU_TITLED_HEIGHT + 4 * MENU_ROW
                    menu_top = y if y + height <= 600 - 5 else y - height
                    self.click(client, x + 30, menu_top + MENU_FIRST_ROW + MENU_ROW // 2)
                    cleared = self.view(client)
                    self.assertIsNotNone(self.changed_part(before, cleared), "page cleared")

                    self.click(client, left + 9, top + TAB_HEIGHT // 2)
                    listed = self.view(client)
                    box = self.changed_part(cleared, listed)
                    self.assertIsNotNone(box, "the channel list")
                    self.assertGreaterEqual(box[2] - box[0], 150, box)
                    client.key("Escape")  # closes the list
                    self.view(client)

    def test_the_tabs_take_the_mouse_in_the_normal_layout(self):
        self.check_tabs(NORMAL)

    def test_the_tabs_take_the_mouse_in_the_wide_layout(self):
        self.check_tabs(WIDE)


if __name__ == "__main__":
    unittest.main()
