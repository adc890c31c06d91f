"""What the server makes appear over the game field, with OpenGL and with Direct3D 9: a
floating damage number rises red over a creature and is gone once its 1280 ms are over, a
missile flies from tile to tile, and a light word of darkness level 8 blacks out the field except
around the torch. The pictures are read straight from the screen, fast enough to catch what
lasts a fraction of a second, and where a check depends on the frames the client drew, after
them (the client's frame barrier), whatever pace a loaded machine leaves it."""
import threading
import time
import unittest

import numpy

from datagen import sprites
from fakeserver import sampleworld
from fakeserver import worldmessages as wm
from fakeserver.server import Frame
from harness.commands import poll
from worldscreen import DRIVERS, FIELD, WorldScreenTestCase, mean_difference, part, tile_box

# The sparring partner, 1 tile east and 3 north of the start; the damage number's kind.
PARTNER = next(c for c in sampleworld.sample_creatures() if c.id == sampleworld.SPARRING_PARTNER)
DAMAGE_KIND = 2
# A number lives 1280 ms of the client's frame clock from the frame that made it, which is no
# later than the first picture that shows it.
NUMBER_LIFE = 1.28
# The number's red (224, 64, 64) over the grass: red well above green and blue. Text has soft
# edges: a number shows at least this many such pixels that were not red before.
REDDER, RED = 50, 110
NUMBER_INK = 8

# A missile over the clear row of the start, 5 tiles west of the player to 1 tile west, shown
# with the person's direction shapes. It flies for 320 ms of the client's frame clock: the first
# frame after it came draws it on its first tile, the first frame 320 ms later on its last, and
# the frames between, as many as the client draws, between them.
MISSILE_FROM, MISSILE_TO = (-5, 0), (-1, 0)
FLIGHT = 0.32
# A tile the missile passes differs from the still picture by more than this (0 to 255).
PASSING = 4

# The torch's house, and the darkest light word: darkness level 8 with the day flag.
IN_THE_HOUSE = (24, 11, sampleworld.GROUND_FLOOR)
TORCH = (21, 9)
BLACK_WORD = 0x80 | 8
# Darkness leaves no more than this of the daylight brightness away from the torch, and at least
# this on the torch's tile.
BLACK, LIT = 0.08, 0.5
# Tiles far from the torch: in the meadow east of the house, and west and south of it.
FAR_FROM_THE_TORCH = [(7, 0), (8, 1), (-8, 4), (7, -5)]

# What the client shows may take seconds to come on a loaded machine.
SHOWN = 30
# Pictures of missiles in flight are taken one after another with this pause between them,
# which leaves the client the processor for its frames.
GRAB_PAUSE = 0.03
# Missiles are caught only by pictures that fall into the frames that show them, which on a
# machine loaded with other work may take a while.
MISSILES_SEEN = 150


def tiles_box(first, last):
    """The field picture's box over the tiles from the top-left (dx, dy) to the bottom-right
    one, both included."""
    left, top, _, _ = tile_box(*first)
    _, _, right, bottom = tile_box(*last)
    return left, top, right, bottom


def red(picture):
    """Which pixels are of a clear red."""
    r, g, b = (picture[..., channel].astype(int) for channel in range(3))
    return (r > g + REDDER) & (r > b + REDDER) & (r > RED)


def brightness(picture, dx, dy):
    return float(part(picture, tile_box(dx, dy)).mean())


class WorldOverlaysTest(WorldScreenTestCase):
    time_limit = 580

    def next_picture(self, client, box):
        """The box (x, y, w, h) of the client area once the client has drawn one more frame:
        one picture a frame, which leaves the client the processor for its frames."""
        self.settle(client, 1)
        return self.box_picture(client, box)

    def check_damage_number(self, server, client):
        x, y, _ = sampleworld.START
        dx, dy = PARTNER.position[0] - x, PARTNER.position[1] - y
        # The number is drawn right-aligned a quarter tile into the partner's tile and rises up
        # to 64 pixels.
        left, top, right, bottom = tiles_box((dx - 1, dy - 3), (dx + 1, dy + 1))
        around = (FIELD[0] + left, FIELD[1] + top, right - left, bottom - top)
        still = red(self.box_picture(client, around))
        server.sessions[0].perform([Frame(wm.creature_damage(
            PARTNER.id, PARTNER.health, DAMAGE_KIND, 15))])

        # Newly red pixels, frame by frame, from the first picture that shows the number until
        # its life is over.
        def number_ink():
            ink = red(self.next_picture(client, around)) & ~still
            return [ink] if ink.sum() >= NUMBER_INK else []
        inked = poll(number_ink, SHOWN, "damage number", interval=0)
        shown_at = time.monotonic()
        while time.monotonic() < shown_at + NUMBER_LIFE:
            inked += number_ink()
        # Lower rows first, higher later: the top row of the red pixels goes up (their mean can
        # be pulled down by a red bar or walker coming into the box meanwhile).
        rows = [float(numpy.nonzero(ink)[0].min()) for ink in inked]
        self.assertGreater(len(rows), 1, "the number in several pictures")
        self.assertLess(rows[-1], rows[0] - 8, "the number rises")
        # The first frame that finished after its life, and the one after it, drawn with a
        # frame clock past that life: no number.
        self.settle(client, 2)
        self.assertEqual(int((red(self.box_picture(client, around)) & ~still).sum()), 0,
                         "the number is gone")

    def check_missiles(self, server, client):
        # Only the path's row is taken, so that the pictures cost the loaded machine little.
        left, top, right, bottom = tiles_box(MISSILE_FROM, MISSILE_TO)
        row = (FIELD[0] + left, FIELD[1] + top, right - left, bottom - top)
        columns = [(column_left - left, 0, column_right - left, bottom - top)
                   for column_left, _, column_right, _ in (
                       tile_box(dx, MISSILE_FROM[1])
                       for dx in range(MISSILE_FROM[0], MISSILE_TO[0] + 1))]
        still = self.box_picture(client, row)
        stop = threading.Event()

        def shoot():
            # One missile after the other, so that pictures find them in flight at different
            # places.
            while not stop.is_set():
                server.sessions[0].perform([Frame(wm.missile(
                    MISSILE_FROM, MISSILE_TO, 100, sprites.PERSON,
                    sub_id=sprites.PERSON_OUTFIT))])
                stop.wait(FLIGHT + 0.1)
        shooter = threading.Thread(target=shoot, daemon=True)
        shooter.start()
        began, first_frame = time.monotonic(), client.settle()
        # Which of the row's tiles differ from the still picture, picture by picture.
        passed = set()

        def seen_between_the_ends():
            picture = self.box_picture(client, row)
            passed.add(tuple(mean_difference(part(picture, column), part(still, column))
                             > PASSING for column in columns))
            # Frames drawn during a flight show missiles between the ends, at different places
            # in different flights. A client whose frames come more than a flight apart draws
            # each missile only on its first tile and then on its last, with no tile between.
            between = {p for p in passed if any(p[1:-1])}
            ends = {p for p in passed if not any(p[1:-1]) and p[0] != p[-1]}
            return len(between) > 1 or len(ends) > 1
        try:
            poll(seen_between_the_ends, MISSILES_SEEN,
                 "missiles between their ends at different places, or at either end",
                 interval=GRAB_PAUSE)
        except TimeoutError as timeout:
            # Which tiles the pictures found changed tell a client whose pictures missed its
            # frames from a row that changed for good (every picture alike).
            pace = (client.settle() - first_frame) / (time.monotonic() - began)
            raise AssertionError("%s at %.1f frames/s; tiles changed, picture by picture: %s" % (
                timeout, pace, sorted(passed))) from None
        finally:
            stop.set()
            shooter.join()

        # Once they have all arrived, none is left.
        poll(lambda: mean_difference(self.box_picture(client, row), still) < 1, SHOWN,
             "the row without missiles")

    def check_darkness(self, server, client):
        x, y, _ = IN_THE_HOUSE
        torch = (TORCH[0] - x, TORCH[1] - y)
        day = self.field_picture(client)
        for tile in [torch] + FAR_FROM_THE_TORCH:
            self.assertGreater(brightness(day, *tile), 20, "daylight at %d, %d" % tile)
        server.sessions[0].perform([Frame(wm.light(BLACK_WORD))])

        def kept(picture, tile):
            return brightness(picture, *tile) / brightness(day, *tile)
        def black_away_from_the_torch():
            picture = self.field_picture(client)
            far = [kept(picture, tile) < BLACK for tile in FAR_FROM_THE_TORCH]
            return [picture] if all(far) else None
        # The darkness comes in over 550 ms of the client's frames.
        dark, = poll(black_away_from_the_torch, SHOWN, "black away from the torch")
        self.assertGreater(kept(dark, torch), LIT, "the torch's tile")

    def test_a_damage_number_rises_and_goes_and_missiles_fly(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), self.playing(driver) as (server, client):
                self.field_picture(client)  # the window's place, asked once
                with self.subTest(driver=driver, overlay="number"):
                    self.check_damage_number(server, client)
                with self.subTest(driver=driver, overlay="missiles"):
                    self.check_missiles(server, client)

    def test_darkness_level_8_blacks_out_all_but_the_torch(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, IN_THE_HOUSE) as (server, client):
                self.check_darkness(server, client)

if __name__ == "__main__":
    unittest.main()
