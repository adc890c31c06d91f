"""The wide layout with the chat at the bottom (a new player's settings), with OpenGL and with
Direct3D 9: neither the chat line being typed nor the notice of a refused step lies over the tab
strip along the screen's bottom edge; the notice stands above the console."""
import unittest

import numpy

from fakeserver import worldmessages as wm
from fakeserver.server import Frame
from test_chat_tabs import TAB_HEIGHT, TAB_WIDTH, FIRST_TAB, WIDE
from worldscreen import (DRIVERS, WorldScreenTestCase, ink_width, mean_difference, near,
                         server_ops, text_width)

# On the 800 x 600 client area the console's top, and its tab strip: the channel-list button,
# the left arrow and five tabs (right of them the field shows through).
CONSOLE_TOP = 391
STRIP = (160, 578, 160 + FIRST_TAB + 5 * TAB_WIDTH, 578 + TAB_HEIGHT)
# What differs less than this (mean, 0 to 255) counts as the same picture.
SAME = 1.5
# The notice of a refused step: light grey, on the field's seen part, centred above the console.
NOTICE = (400 - 100, CONSOLE_TOP - 24, 400 + 100, CONSOLE_TOP)
NOTICE_GREY, NOTICE_BRIGHTNESS = (224, 224, 224), 300


def crop(image, box):
    return numpy.asarray(image.crop(box), dtype=numpy.uint8)


class WideChatTest(WorldScreenTestCase):

    time_limit = 500  # two sessions

    def test_typing_and_a_refused_step_leave_the_wide_tab_strip_alone(self):
        refuse = {(2, 32): [Frame(wm.walk_refused())], (2, 33): [Frame(wm.walk_refused())]}
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, on=refuse, **WIDE["settings"]) as (server, client):
                before = self.view(client)
                client.key("Return")
                client.settle()
                client.type("hello there")
                client.settle()
                typing = self.view(client)
                self.assertIsNotNone(self.changed_part(before, typing), "the chat line")
                self.assertLess(mean_difference(crop(before, STRIP), crop(typing, STRIP)), SAME)
                client.key("Escape")
                client.settle()
                quiet = self.view(client)

                client.key("Right")
                self.wait(server, lambda t: [wm.WALK_REFUSED] in server_ops(t), "the refusal")

                def notice_shown(view):  # for 3 s after a fade-in of 0.5 s
                    notice = (near(crop(view, NOTICE), NOTICE_GREY, darkest=NOTICE_BRIGHTNESS)
                              & ~near(crop(quiet, NOTICE), NOTICE_GREY,
                                      darkest=NOTICE_BRIGHTNESS))
                    return notice.sum() > 50 and abs(
                        ink_width(notice) - text_width("You cannot walk there.")) <= 4
                after = self.wait_view(client, notice_shown, "the notice above the console")
                self.assertLess(mean_difference(crop(quiet, STRIP), crop(after, STRIP)), SAME)


if __name__ == "__main__":
    unittest.main()
