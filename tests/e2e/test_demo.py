"""The demo a new user runs: scripts/run.sh without a display logs in to the sample world through
the login window, writes a screenshot of the world to run/screen.png and ends with exit code 0."""
import os
import socket
import subprocess
import unittest
from pathlib import Path

import numpy
from PIL import Image

from datagen import sprites
from fakeserver import sampleworld
from fakeserver.server import Scenario
from worldscreen import DARK_EDGES, PLAYER_ROW, TEXT_HUE, count_near, in_view, text_ink

DEMO_PORT = 4080
NAME = (40, 180, 40)
# A name shows its colour, over any ground, where its glyphs cover at least this much of a pixel.
NAME_COVERAGE = 0.9


def names_in_view():
    """The names of the player and of the persons that stand in its view on entering, below the
    view's top row (whose names lie above the field)."""
    x, y, z = sampleworld.START
    return [Scenario().avatars[0].name] + [
        person.name for person in sampleworld.sample_creatures()
        if person.position[2] == z and in_view(person.position[0] - x, person.position[1] - y)
        and person.position[1] - y > -PLAYER_ROW]


def port_taken(port):
    """Whether a program listens on the port. A trial bind, unlike a trial connection, leaves
    nothing in that program's record; it allows the reuse the fake server allows, so that the
    closing connections of an earlier run do not count."""
    with socket.socket() as probe:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(("127.0.0.1", port))
        except OSError:
            return True
        return False


class DemoTest(unittest.TestCase):

    def test_the_demo_shows_the_world_and_ends_cleanly(self):
        if port_taken(DEMO_PORT):
            self.skipTest("port %d, the demo's, is taken by another program" % DEMO_PORT)
        root = Path(os.environ.get("VELTOR_ROOT") or Path(__file__).resolve().parents[2])
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        if "VELTOR_EXE" in env:
            env["BUILD_DIR"] = str(Path(env["VELTOR_EXE"]).parent)
            env["VELTOR_PREBUILT"] = "1"
        screen = root / "run" / "screen.png"
        screen.unlink(missing_ok=True)
        result = subprocess.run([str(root / "scripts" / "run.sh")], env=env, cwd=root,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=500)
        output = (result.stdout + result.stderr).decode(errors="replace")
        self.assertEqual(result.returncode, 0, output)
        self.assertIn("run: logged in and entered the world", output)
        with Image.open(screen) as shot:
            pixels = numpy.asarray(shot.convert("RGB"))
        # The world: a meadow of many shades, not one flat colour, and the persons' names: the
        # persons wander, but at least half of the names' ink is there.
        self.assertGreater(count_near(pixels, sprites.GRASS_COLOUR, darkest=DARK_EDGES), 50000, "the meadow")
        self.assertGreater(len(numpy.unique(pixels.reshape(-1, 3), axis=0)), 1000, "not flat")
        names_ink = sum(text_ink(name, NAME_COVERAGE) for name in names_in_view())
        self.assertGreater(count_near(pixels, NAME, TEXT_HUE, DARK_EDGES), names_ink // 2, "names")


if __name__ == "__main__":
    unittest.main()
