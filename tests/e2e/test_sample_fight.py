"""A fight in the sample world, played as a player would, with OpenGL in the layout with the
console below the field and with Direct3D 9 in a new player's wide layout: two steps north bring
the player beside the sparring partner; F2 arms Fireball and a click on the partner casts it;
once the server has said that its cooldown is over, the bar casts it again; then a right click
on the partner attacks it, and the fight goes on until it dies and its body lies where it stood.
In the wide layout the health bar above the equipment follows the partner's blows."""
import collections
import unittest

from fakeserver import combat
from fakeserver import samplegame as game
from fakeserver.sampleworld import SPARRING_PARTNER
from harness.waits import wait_client_time
from worldscreen import (DRIVERS, FIELD, STEP_TIME, STILL_DIFFERENCE, WorldScreenTestCase,
                         mean_difference, tile_box, tile_centre)

# From the start (15, 15) two steps north to (15, 13): the partner at (16, 12) is one tile east
# and one north.
WALK_TO_PARTNER = ["Up", "Up"]
PARTNER_TILE = (1, -1)
FIREBALL_KEY = "F2"
CAST_CREATURE, TARGET = 209, 51
# Fireball's cooldown (2.5 s) and a fight to the end (150 hit points, at least 8 a round of a
# second) well within this.
SHOWN, FOUGHT = 30, 60
# The partner's tile shows the body instead of the standing person: a clear change.
BODY_SHOWN = 8

# Where a layout shows what the test looks at on the 800 x 600 client area: the field (x, y, w,
# h), the top left corner of the ability bar's second cell, Fireball's, beside its animated icon
# (dark while the ability cools down), and the filled part of the health bar above the equipment
# when there is one.
Layout = collections.namedtuple("Layout", "settings field fireball_corner health_bar")
LAYOUTS = {
    # The console below the field; the bar is 508 x 48 at (w / 2 - 244, owner y + 23), its
    # owner the lower part whose top is at 379; its cells at (6 + 40 i, 6).
    "OpenGL": Layout({}, FIELD, (800 // 2 - 244 + 6 + 40 + 2, 379 + 23 + 6 + 2, 4, 4), None),
    # Both side columns and the chat at the bottom, over the field: the 19:15 view as high as
    # the client area, centred between the columns and wider than the room between them. The
    # ability bar (156 x 199) is pinned to the bottom of the left column, 1 pixel above the
    # client's bottom edge, its cells at (12 + 40 column, 31 + 40 row); the equipment (156 x 239)
    # to the bottom of the right one, the health bar's fill 138 x 9 at (9, 9).
    "Direct3D 9": Layout(
        dict(widescreen="true", panel="true", inventory="true", chatbottom="true"),
        (156 + (488 - 760) // 2, 0, 760, 600), (12 + 40 + 2, 600 - 1 - 199 + 31 + 2, 4, 4),
        (800 - 156 + 9, 600 - 1 - 239 + 9, 138, 9)),
}
# The width of the health bar's fill that shows all the player's hit points.
FULL_FILL = 138


class SampleFightTest(WorldScreenTestCase):

    time_limit = 560

    def test_fireball_twice_then_a_fight_to_the_end(self):
        for driver in DRIVERS:
            layout = LAYOUTS[driver]
            with self.subTest(driver=driver), self.playing(
                    driver, on=game.SampleGame(wander=False).handlers(),
                    **layout.settings) as (server, client):
                world = server.sessions[0].world
                left, top, right, bottom = tile_box(*PARTNER_TILE, field=layout.field)
                partner_box = (layout.field[0] + left, layout.field[1] + top, right - left,
                               bottom - top)
                partner = tile_centre(*PARTNER_TILE, field=layout.field)
                self.walk_to_the_partner(server, client, world)
                partner_before = self.box_picture(client, partner_box)
                ready = self.box_picture(client, layout.fireball_corner)

                for cast in (1, 2):
                    self.cast_fireball(client, partner)
                    self.wait(server, lambda t: len(self.requests(server, CAST_CREATURE)) == cast,
                              "Fireball cast %d" % cast, SHOWN)
                    cast_request = self.requests(server, CAST_CREATURE)[-1]["request"]
                    self.assertEqual((cast_request["spell"], cast_request["creature"]),
                                     (2, SPARRING_PARTNER), "the bar's second slot")
                    # The server tells the end of the cooldown; once the client has read it, the
                    # slot may be used again.
                    self.wait(server, lambda t: combat.FIREBALL not in world.cooldowns,
                              "the end of the cooldown", SHOWN)
                    # The slot shows it may be used again once the client has read that.
                    self.wait_box_still(client, layout.fireball_corner,
                                        lambda corner: mean_difference(corner, ready)
                                        < STILL_DIFFERENCE, "Fireball's slot ready again")
                self.assertLess(world.partner_hit_points, combat.PARTNER_HIT_POINTS)

                if layout.health_bar:
                    self.assertEqual(world.hit_points, combat.PLAYER_HIT_POINTS)
                    full_bar = self.box_picture(client, layout.health_bar)
                client.click(*partner, 3, area=self.area(client))
                attack = self.request(server, TARGET, SHOWN)["request"]
                self.assertEqual((attack["mode"], attack["creature"]), (0, SPARRING_PARTNER))
                # The win: the partner's body lies on its tile and the player has its
                # experience (both told in the frame of the last blow).
                self.wait(server, lambda t: world.partner_body and world.experience,
                          "the partner's death", FOUGHT)
                self.assertEqual(world.experience, combat.EXPERIENCE_PER_WIN)
                self.wait_box_changed(client, partner_box, partner_before,
                                      "the body on the partner's tile", SHOWN, BODY_SHOWN)
                if layout.health_bar:
                    self.check_health_bar(client, layout.health_bar, full_bar, world.hit_points)

    def check_health_bar(self, client, bar, full_bar, hit_points):
        """The partner's blows have left the player hit_points of the full number: past their
        share of the bar, what was filled before the fight is empty now."""
        self.assertLess(hit_points, combat.PLAYER_HIT_POINTS)
        fill = FULL_FILL * hit_points // combat.PLAYER_HIT_POINTS
        x, y, width, height = bar
        lost = (x + fill + 1, y, width - fill - 1, height)
        self.wait_box_changed(client, lost, full_bar[:, fill + 1:],
                              "the health bar at %d hit points" % hit_points, SHOWN)

    def walk_to_the_partner(self, server, client, world):
        for key in WALK_TO_PARTNER:
            x, y, z = world.player.position
            client.key(key)
            self.wait(server, lambda t: world.player.position == (x, y - 1, z),
                      "the step to %s" % ((x, y - 1),))
            # A key pressed early in a step is not taken: the next waits until it has ended.
            wait_client_time(STEP_TIME)
            self.settle(client)

    def cast_fireball(self, client, partner):
        """F2 arms the ability at a creature; the click on the partner casts it."""
        client.key(FIREBALL_KEY)
        self.settle(client)
        self.click(client, *partner)


if __name__ == "__main__":
    unittest.main()
