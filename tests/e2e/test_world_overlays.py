"""What the server makes appear over the game field, with OpenGL and with Direct3D 9: a
floating damage number rises red over a creature and is gone once its 1280 ms are over, a
missile flies from tile to tile, and a light word of darkness level 8 blacks out the field except
around the torch. The pictures are read straight from the screen, fast enough to catch what
lasts a fraction of a second, and where a check depends on the frames the client drew, after
them (the client's frame barrier), whatever pace a loaded machine leaves it."""
import itertools
import time
import unittest

import numpy

from datagen import sprites
from fakeserver import sampleworld
from fakeserver import worldmessages as wm
from fakeserver.server import Frame
from harness.commands import TimeLimit, poll
from harness.waits import wait_client_time
from worldscreen import (DRIVERS, FIELD, IMAGE_TILE, WorldScreenTestCase, image_to_field, near,
                         part, tile_box)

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

# A missile over the row of the start, 5 tiles west of the player to 1 tile west: the sample
# bolt, in the direction shape of its flight, drawn on a whole cell with its middle on the
# cell's. Over the player's tile the cell's top-left corner lies at MISSILE_CELL of the world
# image; over another tile as many tiles away, plus the way flown: after t whole steps of 10 ms
# of the client's frame clock, t * (to x - from x) pixels, all the way (32 pixels a tile) once
# 320 ms are over. The client reads its frame clock at the end of each frame for the next one,
# and a missile starts with the clock it finds: the first frame after it came draws it on its
# first tile, each later frame where the end of the frame before puts it, the first frame 320 ms
# or more after the start on its last tile, and the next frame no more.
MISSILE_FROM, MISSILE_TO = (-5, 0), (-1, 0)
MISSILE_CELL = (280, 216)
FLIGHT_MS, STEP_MS = 320, 10
# The clocks are read in whole milliseconds.
CLOCK_GRAIN = 1
# A frame shows the bolt when it shows at least this many pixels of its colour.
BOLT_INK = 12
# How far the middle of the bolt's pixels may lie from where its time puts it (pixels of the
# field picture): the pixels are scaled and blended at its edges.
PLACE_SLACK = 3
# A bolt in flight, well away from both its tiles, lies where it is after this much of its flight
# and before as much is left (two steps: 8 pixels of the world image, over PLACE_SLACK); the
# pictures of it in flight, over all flights, that a test must see, which a client that draws
# it only on its tiles never shows; the most frames a flight may take to come and go.
IN_FLIGHT_MARGIN = 2 * STEP_MS
PICTURES_IN_FLIGHT, FLIGHT_FRAMES = 2, 300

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
# Missiles are shot one after the other until frames have shown them in flight, which frames
# that come 300 ms apart or more cannot: on a loaded machine this may take many flights.
MISSILES_SEEN = 150


def tiles_box(first, last):
    """The field picture's box over the tiles from the top-left (dx, dy) to the bottom-right
    one, both included."""
    left, top, _, _ = tile_box(*first)
    _, _, right, bottom = tile_box(*last)
    return left, top, right, bottom


def cell_x(dx):
    """x of the world image where a missile's cell begins over the tile dx from the player's."""
    return MISSILE_CELL[0] + dx * IMAGE_TILE


def flown_x(clock):
    """x of the field picture where the middle of the bolt lies `clock` ms after its start."""
    steps = max(0, min(clock, FLIGHT_MS)) // STEP_MS
    flown = steps * (MISSILE_TO[0] - MISSILE_FROM[0])
    return image_to_field(cell_x(MISSILE_FROM[0]) + flown + IMAGE_TILE / 2, 0)[0]


def red(picture):
    """Which pixels are of a clear red."""
    r, g, b = (picture[..., channel].astype(int) for channel in range(3))
    return (r > g + REDDER) & (r > b + REDDER) & (r > RED)


def brightness(picture, dx, dy):
    return float(part(picture, tile_box(dx, dy)).mean())


class FrameClocks:
    """What the FrameEnds of frames the probe heard of one after another, with a picture taken
    after each but the last, tell of the clock the client drew each picture's frame with: the
    client reads its frame clock at the end of each frame for the next one."""

    def __init__(self, ends):
        self.ends = ends
        # For each, a time the frame had not ended before: frames end one after another, and a
        # frame after one the window answered had not begun when it was asked.
        self.lower = []
        for i, end in enumerate(ends):
            before = [self.lower[-1], ends[i - 1].asked] if i else []
            self.lower.append(max([end.earliest or 0] + before))

    def exact(self, i):
        """Whether picture i shows the frame heard of before it: the window answered that
        frame's count, or an earlier one, to a question asked after the picture."""
        return self.ends[i + 1].earliest is not None

    def successive(self, i):
        """Whether pictures i and i + 1 show two frames one after the other."""
        return (self.exact(i) and self.exact(i + 1)
                and self.ends[i + 1].count == self.ends[i].count + 1)

    def ended_by(self, i):
        """(earliest, latest) time the frame heard of before picture i ended."""
        return self.lower[i], self.ends[i].latest

    def of_picture(self, i):
        """(earliest, latest) clock of the frame picture i shows: the one heard of before it or
        a later one, up to the one heard of after it."""
        counts = [end.count for end in self.ends]
        earliest = self.lower[i - 1]
        if self.exact(i):
            before = i - 1 if counts[i - 1] == counts[i] - 1 else i
        else:
            before = i if counts[i + 1] == counts[i] + 1 else i + 1
        return earliest, self.ends[before].latest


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
        # A client that draws less than a frame a second shows a number in one frame only:
        # numbers are sent until the frames of one have shown it twice.
        limit = TimeLimit(SHOWN)
        while len(inked := self.number_pictures(server, client, around, still)) < 2:
            self.assertGreater(limit.left(), 0, "the number in several pictures")
        # Lower rows first, higher later: the top row of the red pixels goes up (their mean can
        # be pulled down by a red bar or walker coming into the box meanwhile).
        rows = [float(numpy.nonzero(ink)[0].min()) for ink in inked]
        self.assertLess(rows[-1], rows[0] - 8, "the number rises")

    def number_pictures(self, server, client, around, still):
        """Sends a damage number and returns its newly red pixels in the box `around`, frame by
        frame, from the first picture that shows the number until one shows it no more (it
        fades out towards the end of its life), or, should something red come into the box,
        until its life is over and two frames have shown it. Checks that it is gone after its
        life."""
        server.sessions[0].perform([Frame(wm.creature_damage(
            PARTNER.id, PARTNER.health, DAMAGE_KIND, 15))])

        def number_ink():
            ink = red(self.next_picture(client, around)) & ~still
            return [ink] if ink.sum() >= NUMBER_INK else []
        inked = poll(number_ink, SHOWN, "damage number", interval=0)
        shown_at = time.monotonic()
        while len(inked) < 2 or time.monotonic() < shown_at + NUMBER_LIFE:
            ink = number_ink()
            if not ink:
                break
            inked += ink
        # The first frame that finished after its life, and the one after it, drawn with a
        # frame clock past that life: no number.
        wait_client_time(max(0.0, shown_at + NUMBER_LIFE - time.monotonic()))
        self.settle(client, 2)
        self.assertEqual(int((red(self.box_picture(client, around)) & ~still).sum()), 0,
                         "the number is gone")
        return inked

    def missile_frames(self, server, client, box):
        """Shoots a missile and follows it frame by frame until it has come and gone: returns
        the FrameEnds of the frames the probe heard of, from the one before the shot, and the
        bolt's place (as bolt_x gives it) in the picture taken after each of them but the last,
        before the probe asked for the next."""
        probe, hwnd = client.probe, self.window(client).hwnd
        ends = [probe.frame_after(hwnd, probe.frame_after(hwnd, 0).count)]
        places = []
        limit = TimeLimit(SHOWN)
        while not places or places[-1] is not None or all(x is None for x in places):
            self.assertLess(len(places), FLIGHT_FRAMES, "the bolt stays: %s" % places[-3:])
            self.assertGreater(limit.left(), 0, "no bolt within %s" % limit)
            places.append(self.bolt_x(client, box))
            if len(places) == 1:
                server.sessions[0].perform([Frame(wm.missile(
                    MISSILE_FROM, MISSILE_TO, 100, sprites.BOLT))])
            ends.append(probe.frame_after(hwnd, ends[-1].count))
        return ends, places

    def bolt_x(self, client, box):
        """The middle of the bolt's pixels in the box (x, y, w, h) of the client area, as x of
        the field picture, or None when it shows too few."""
        ink = near(self.box_picture(client, box), sprites.BOLT_RGB)
        if ink.sum() < BOLT_INK:
            return None
        return box[0] - FIELD[0] + float(numpy.nonzero(ink)[1].mean())

    def check_flight(self, ends, places):
        """Checks one missile's pictures (as missile_frames gives them) against the clock: where
        each shows the bolt, that it arrives on its last tile and is gone after it. The clock of
        a picture's frame is known the better the more often the client draws. Returns how many
        pictures showed it in flight, well away from both ends."""
        self.assertIsNone(places[0], "a bolt before the shot")
        shown = [i for i, x in enumerate(places) if x is not None]
        first, last = shown[0], shown[-1]
        self.assertEqual(shown, list(range(first, last + 1)), "the bolt in every picture of its "
                         "flight: %s" % places)
        clocks = FrameClocks(ends)
        # The missile started with the clock the client read at the end of the frame before
        # the first that drew it: not before the frame of the last picture without it ended,
        # not after the frame of the first picture with it began.
        start_earliest = clocks.ended_by(first - 1)[0]
        start_latest = clocks.of_picture(first)[1]
        if clocks.successive(first - 1):
            elapsed = [(0, 0)]  # that first frame, drawn with the clock the missile started with
        else:
            elapsed = [(0, start_latest - start_earliest)]
        for i in range(first + 1, last + 2):
            earliest, latest = clocks.of_picture(i)
            elapsed.append((max(0, earliest - start_latest) - CLOCK_GRAIN,
                            latest - start_earliest + CLOCK_GRAIN))
        flight = "ms after the start %s, places %s" % (
            elapsed, [round(x) for x in places[first:last + 1]])
        for (earliest, latest), x in zip(elapsed, places[first:last + 1]):
            self.assertTrue(flown_x(earliest) - PLACE_SLACK <= x <= flown_x(latest) + PLACE_SLACK,
                            "the bolt at %.1f, not %.1f to %.1f; %s" % (
                                x, flown_x(earliest), flown_x(latest), flight))
        # Its flight is over in the frame that draws it on its last tile, and in none before:
        # a picture of a later frame shows no bolt.
        self.assertGreaterEqual(elapsed[-1][1], FLIGHT_MS, "gone early; " + flight)
        for i, (earliest, _) in enumerate(elapsed[:-2]):
            self.assertFalse(clocks.exact(first + i) and earliest >= FLIGHT_MS,
                             "still there after its flight; " + flight)
        if clocks.successive(last):
            self.assertGreaterEqual(elapsed[-2][1], FLIGHT_MS, "gone early; " + flight)
            self.assertLessEqual(abs(places[last] - flown_x(FLIGHT_MS)), PLACE_SLACK,
                                 "not on its last tile; " + flight)
        return sum(flown_x(IN_FLIGHT_MARGIN) <= x <= flown_x(FLIGHT_MS - IN_FLIGHT_MARGIN)
                   for x in places[first:last + 1])

    def check_missiles(self, server, client):
        # Only the path's row is taken, half a cell wider on either side.
        left, top = image_to_field(cell_x(MISSILE_FROM[0]) - IMAGE_TILE // 2,
                                   MISSILE_CELL[1] + MISSILE_FROM[1] * IMAGE_TILE)
        right, bottom = image_to_field(cell_x(MISSILE_TO[0]) + IMAGE_TILE * 3 // 2,
                                       MISSILE_CELL[1] + (MISSILE_FROM[1] + 1) * IMAGE_TILE)
        box = (FIELD[0] + round(left), FIELD[1] + round(top), round(right - left),
               round(bottom - top))
        limit = TimeLimit(MISSILES_SEEN)
        in_flight, flights, paces = 0, 0, []
        while in_flight < PICTURES_IN_FLIGHT:
            if limit.left() <= 0:
                self.fail("%d pictures in flight of %d flights within %s, frames %.0f ms apart "
                          "(the median)" % (in_flight, flights, limit, numpy.median(paces)))
            ends, places = self.missile_frames(server, client, box)
            in_flight += self.check_flight(ends, places)
            flights += 1
            paces += [later.latest - earlier.latest for earlier, later in zip(ends, ends[1:])
                      if later.count == earlier.count + 1]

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
