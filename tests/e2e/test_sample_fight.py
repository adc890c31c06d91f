"""A fight in the sample world, played as a player would, with OpenGL and with Direct3D 9: two
steps north bring the player beside the sparring partner; F2 arms Fireball and a click on the
partner casts it; once the server has said that its cooldown is over, the bar casts it again;
then a right click on the partner attacks it, and the fight goes on until it dies and its body
lies where it stood."""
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
LEFT, TOP, RIGHT, BOTTOM = tile_box(*PARTNER_TILE)
PARTNER_BOX = (FIELD[0] + LEFT, FIELD[1] + TOP, RIGHT - LEFT, BOTTOM - TOP)
FIREBALL_KEY = "F2"
CAST_CREATURE, TARGET = 209, 51
# Fireball's cooldown (2.5 s) and a fight to the end (150 hit points, at least 8 a round of a
# second) well within this.
SHOWN, FOUGHT = 30, 60
# The top left corner of the bar's second cell, Fireball's, beside its animated icon: dark while
# the ability cools down. The bar is 508 x 48 at (w / 2 - 244, owner y + 23) of the 800 x 600
# client area, its owner the lower part whose top is at 379; its cells at (6 + 40 i, 6).
FIREBALL_CORNER = (800 // 2 - 244 + 6 + 40 + 2, 379 + 23 + 6 + 2, 4, 4)
# The partner's tile shows the body instead of the standing person: a clear change.
BODY_SHOWN = 8


class SampleFightTest(WorldScreenTestCase):

    time_limit = 560

    def test_fireball_twice_then_a_fight_to_the_end(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), self.playing(
                    driver, on=game.SampleGame(wander=False).handlers()) as (server, client):
                world = server.sessions[0].world
                self.walk_to_the_partner(server, client, world)
                partner_before = self.box_picture(client, PARTNER_BOX)
                ready = self.box_picture(client, FIREBALL_CORNER)

                for cast in (1, 2):
                    self.cast_fireball(client)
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
                    self.wait_box_still(client, FIREBALL_CORNER, lambda corner: mean_difference(
                        corner, ready) < STILL_DIFFERENCE, "Fireball's slot ready again")
                self.assertLess(world.partner_hit_points, combat.PARTNER_HIT_POINTS)

                client.click(*tile_centre(*PARTNER_TILE), 3, area=self.area(client))
                attack = self.request(server, TARGET, SHOWN)["request"]
                self.assertEqual((attack["mode"], attack["creature"]), (0, SPARRING_PARTNER))
                # The win: the partner's body lies on its tile and the player has its
                # experience (both told in the frame of the last blow).
                self.wait(server, lambda t: world.partner_body and world.experience,
                          "the partner's death", FOUGHT)
                self.assertEqual(world.experience, combat.EXPERIENCE_PER_WIN)
                self.wait_box_changed(client, PARTNER_BOX, partner_before,
                                      "the body on the partner's tile", SHOWN, BODY_SHOWN)

    def walk_to_the_partner(self, server, client, world):
        for key in WALK_TO_PARTNER:
            x, y, z = world.player.position
            client.key(key)
            self.wait(server, lambda t: world.player.position == (x, y - 1, z),
                      "the step to %s" % ((x, y - 1),))
            # A key pressed early in a step is not taken: the next waits until it has ended.
            wait_client_time(STEP_TIME)
            self.settle(client)

    def cast_fireball(self, client):
        """F2 arms the ability at a creature; the click on the partner casts it."""
        client.key(FIREBALL_KEY)
        self.settle(client)
        self.click(client, *tile_centre(*PARTNER_TILE))


if __name__ == "__main__":
    unittest.main()
