"""A player logs in through the login window, enters the fake server's sample world and walks in
it, with OpenGL and with Direct3D 9: one tile east with the Right arrow key, the world scrolling
under the player and its name frame by frame, round a tree to a clicked tile, a step the server
refuses, and the marker a click leaves on its tile for a while."""
import os
import unittest
from pathlib import Path

import numpy
from PIL import Image

from datagen import shapeflags, sprites
from fakeserver import sampleworld
from fakeserver import worldmessages as wm
from fakeserver.requests import sample_shape_flags
from fakeserver.server import Frame
from harness.waits import wait_client_time, wait_picture
from worldscreen import (DARK_EDGES, DRIVERS, FIELD, FULL_HEALTH_NAME, HEALTH_BAR, HUE_DISTANCE,
                         OVERLAY_TILE, SKIN, STEP_TIME, TEXT_HUE, WorldScreenTestCase, count_near,
                         hue, ink_width, mean_difference, near, part, server_ops, text_width,
                         tile_box, tile_centre, walks)

EAST, NORTH_EAST, SOUTH_EAST = 2, 1, 3
# A place in the meadow with a tree two tiles east and free grass round it.
BEFORE_A_TREE = (21, 23, sampleworld.GROUND_FLOOR)
# The notice of a refused step: a line of light grey text at the bottom of the field.
NOTICE = (FIELD[2] // 2 - 100, FIELD[3] - 20, FIELD[2] // 2 + 100, FIELD[3])
NOTICE_GREY, NOTICE_BRIGHTNESS = (224, 224, 224), 300
# The server refuses every step.
REFUSE_STEPS = {(2, 32): [Frame(wm.walk_refused())], (2, 33): [Frame(wm.walk_refused())]}
# The walk marker, the sample's yellow cross: drawn on its tile when this many pixels have its
# hue there, gone when none have. It plays for 2.4 s of the client's time.
MARKER_RGB = tuple((sprites.WALK_MARK_COLOUR >> shift) & 0xFF for shift in (16, 8, 0))
MARKER_INK = 20
MARKER_WAIT = 30
NOTICE_WAIT = 10
# What stays in the middle of the view through a step, told by its hue: the figure, its name and
# its bar.
MIDDLE = [(SKIN, HUE_DISTANCE), (FULL_HEALTH_NAME, TEXT_HUE), (HEALTH_BAR, TEXT_HUE)]
# A slow walker, some 4 s a step on grass, so that a loaded machine still draws and shows many
# frames of it; a step is followed frame by frame, for at most this many frames.
SLOW = 40
STEP_FRAMES = 400
# The figure and its name and bar stay within this many pixels of where they stood, a quarter of
# a tile (some 25 pixels on screen): the figure's limbs move as it walks.
KEPT = 6


def picture_moved(before, after, columns):
    """How far the hues of `after` are from those of `before` moved left by `columns` pixels,
    and from those of `before` as it was (mean differences, 0 to 255). Hues, because the
    field's darker edges stay where they are."""
    before, after = hue(before) * 255, hue(after) * 255
    return (mean_difference(before[:, columns:], after[:, :-columns]),
            mean_difference(before, after))


def scrolled(before, after, most):
    """How many pixels (0 to `most`) the world in `after` lies west of where it is in `before`:
    the shift that best matches their hues in the field's top and bottom thirds, away from the
    player and its name in the middle."""
    thirds = numpy.r_[0:FIELD[3] // 3, 2 * FIELD[3] // 3:FIELD[3]]
    before, after = hue(before[thirds]) * 255, hue(after[thirds]) * 255
    width = FIELD[2] - most
    return min(range(most + 1), key=lambda shift: mean_difference(
        before[:, shift:shift + width], after[:, :width]))


def centre(picture, colour, distance):
    """The mean column of the pixels of a colour in the player's tile and the one above it,
    within a tile of the view's middle, where its figure, its bar (42 pixels wide) and its name
    are drawn and the names of others walking by are not."""
    left, top, _, _ = tile_box(0, -1)
    _, _, right, bottom = tile_box(0, 0)
    middle = (left + right) // 2
    box = (middle - OVERLAY_TILE, top, middle + OVERLAY_TILE, bottom)
    columns = numpy.nonzero(near(part(picture, box), colour, distance, DARK_EDGES))[1]
    return box[0] + float(columns.mean()) if len(columns) else float("nan")


class WorldWalkTest(WorldScreenTestCase):

    def position(self, server):
        return server.sessions[0].world.player.position

    def test_the_right_arrow_walks_one_tile_east(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), self.playing(driver) as (server, client):
                before = self.field_picture(client)
                client.key("Right")
                self.wait(server, walks, "a walk")
                self.assertEqual(walks(server.transcript)[0], EAST)
                self.wait(server, lambda t: [wm.STEP] in server_ops(t), "the step")
                x, y, z = sampleworld.START
                self.assertEqual(self.position(server), (x + 1, y, z))
                wait_client_time(STEP_TIME)
                self.assertEqual(walks(server.transcript), [EAST])
                # The view follows the player: the world moved one tile west, in the frames
                # drawn after the step's time (the last one drawn may be older).
                self.settle(client)
                left, _, right, _ = tile_box(0, 0)
                shifted, unshifted = picture_moved(before, self.field_picture(client),
                                                   right - left)
                self.assertLess(shifted, 2)
                self.assertLess(shifted * 3, unshifted)

    def test_a_step_scrolls_the_world_under_the_player_and_its_name(self):
        """Without the elastic camera the world scrolls a tile west in the frames of a step east,
        a few pixels a frame, while the player's figure, name and health bar stay in the middle
        of the view."""
        tile = tile_box(1, 0)[0] - tile_box(0, 0)[0]
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, elastic="false") as (server, client):
                player = server.sessions[0].world.player
                server.sessions[0].perform([Frame(wm.creature_speed(player.id, SLOW))])
                self.settle(client)
                pictures = [self.field_picture(client)]
                shifts = [0]
                client.key("Right")
                # A picture after every frame the client draws, until two show the whole tile.
                while shifts[-2:] != [tile, tile]:
                    self.assertLess(len(pictures), STEP_FRAMES, "the step's end: %s" % shifts)
                    self.settle(client, 1)
                    pictures.append(self.field_picture(client))
                    shifts.append(scrolled(pictures[0], pictures[-1], tile))
                self.save_strip(pictures, "step-%s.png" % DRIVERS[driver])
                self.assertEqual(walks(server.transcript), [EAST])
                self.assertEqual(shifts, sorted(shifts), "the world goes one way only")
                between = [shift for shift in shifts if 0 < shift < tile]
                self.assertGreaterEqual(len(set(between)), 2,
                                        "the world scrolls in several frames: %s" % shifts)
                # The figure, its name and its bar where they stood, in every frame of the step.
                rest = [centre(pictures[0], colour, distance) for colour, distance in MIDDLE]
                for index, picture in enumerate(pictures):
                    now = [centre(picture, colour, distance) for colour, distance in MIDDLE]
                    for what, was, found in zip(("figure", "name", "bar"), rest, now):
                        self.assertLess(abs(found - was), KEPT,
                                        "the %s in frame %d (scrolled %d): %s, before %s"
                                        % (what, index, shifts[index], now, rest))

    @staticmethod
    def save_strip(pictures, name):
        """The middle of the field in every picture, side by side, kept in VELTOR_SCREENSHOTS
        when set, for a person to look at."""
        folder = os.environ.get("VELTOR_SCREENSHOTS")
        if not folder:
            return
        left, top, _, _ = tile_box(-2, -3)
        _, _, right, bottom = tile_box(2, 1)
        strip = numpy.concatenate([picture[top:bottom, left:right] for picture in pictures],
                                  axis=1)
        Path(folder).mkdir(parents=True, exist_ok=True)
        Image.fromarray(strip).save(Path(folder) / name)

    def test_a_click_behind_a_tree_walks_round_it(self):
        x, y, z = BEFORE_A_TREE
        flags = sample_shape_flags()

        def blocks(dx, dy):
            return any(flags.get(shape, 0) & shapeflags.BLOCKING
                       for shape in sampleworld.tile_shapes(x + dx, y + dy, z))
        self.assertTrue(blocks(2, 0))
        self.assertFalse(any(blocks(dx, dy) for dx in range(-1, 5) for dy in (-1, 0, 1)
                             if (dx, dy) != (2, 0)))
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, BEFORE_A_TREE) as (server, client):
                client.click(*tile_centre(3, 0))
                self.wait(server, lambda t: len(walks(t)) >= 3, "three steps")
                wait_client_time(2 * STEP_TIME)
                # East, north-east past the tree and south-east onto the clicked tile.
                self.assertEqual(walks(server.transcript), [EAST, NORTH_EAST, SOUTH_EAST])
                self.assertEqual(self.position(server), (x + 3, y, z))

    def test_a_refused_step_says_so_and_leaves_the_player_on_its_tile(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, on=REFUSE_STEPS) as (server, client):
                before = self.field_picture(client)
                client.key("Right")
                self.wait(server, lambda t: [wm.WALK_REFUSED] in server_ops(t), "the refusal")
                wait_client_time(STEP_TIME)

                def notice_of(picture):
                    return (near(part(picture, NOTICE), NOTICE_GREY, darkest=NOTICE_BRIGHTNESS)
                            & ~near(part(before, NOTICE), NOTICE_GREY, darkest=NOTICE_BRIGHTNESS))
                # On a loaded machine the notice may come a few frames after the step's time.
                after = wait_picture(lambda: self.field_picture(client),
                                     lambda picture: notice_of(picture).sum() > 100, NOTICE_WAIT,
                                     "a notice")
                self.assertEqual(walks(server.transcript), [EAST])
                self.assertEqual(self.position(server), sampleworld.START)
                self.assertAlmostEqual(ink_width(notice_of(after)),
                                       text_width("You cannot walk there."), delta=4)
                # Elsewhere the picture is the one before the step.
                above = slice(0, NOTICE[1])
                self.assertLess(mean_difference(before[above], after[above]), 2)

    def test_a_click_marks_its_tile_until_the_marker_has_played(self):
        # The player stays where it is (its steps are refused), so the marked tile stays put.
        goal = tile_box(3, 0)

        def marker_ink(picture):
            return count_near(part(picture, goal), MARKER_RGB)
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, BEFORE_A_TREE, on=REFUSE_STEPS) as (server, client):
                self.assertEqual(marker_ink(self.field_picture(client)), 0)
                client.click(*tile_centre(3, 0))
                wait_picture(lambda: self.field_picture(client),
                             lambda picture: marker_ink(picture) >= MARKER_INK, MARKER_WAIT,
                             "the walk marker on the clicked tile")
                client.session.screenshot(
                    client.log_path.with_name("walk-marker-%s.png" % DRIVERS[driver]))
                self.wait(server, lambda t: [wm.WALK_REFUSED] in server_ops(t), "the refusal")
                self.assertEqual(self.position(server), BEFORE_A_TREE)
                wait_picture(lambda: self.field_picture(client),
                             lambda picture: marker_ink(picture) == 0, MARKER_WAIT,
                             "the walk marker gone")


if __name__ == "__main__":
    unittest.main()
