"""The sample world as a new player meets it: on entering, the minimap shows the world map
around the player; a few steps lead to the merchant, whom a "Hi!" typed into the chat line makes
open his shop; a sword dragged from his goods onto the things he buys is bought, once the player
has said yes to the price, into the backpack, which shows it in front; the minimap has followed
the player's steps. Logged out and in again, the player enters with the side columns the first
game saved, the backpack among them, and buys from the merchant once more: the backpack the
client shows is one the server has open."""
import unittest

from datagen import sprites
from fakeserver import sampleworld
from fakeserver import samplegame as game
from harness.commands import poll
from harness.frontscreens import FIRST_AVATAR, leave_game
from harness.waits import wait_client_time
from test_minimap import MATCH, VIEW, around_centre, page_view
from worldscreen import ACCOUNT, PASSWORD, STEP_TIME, WorldScreenTestCase, mean_difference

DRIVER = "OpenGL"
SHOWN = 30
# From the start (15, 15) three steps north and three west to (12, 12), beside the merchant.
WALK_TO_MERCHANT = ["Up"] * 3 + ["Left"] * 3
STEPS = {"Up": (0, -1), "Left": (-1, 0)}
# The shop of four goods and three offers (6 columns, 3 rows of goods, 1 of offers) centred on
# the 800 x 600 client area; its first goods cell starts at (39, 78) of it, its first offer cell
# a row of goods and a gap below the last row of goods. A good dropped on the offers is bought.
CLIENT = (800, 600)
SHOP = (CLIENT[0] // 2 - 316 // 2, CLIENT[1] // 2 - 339 // 2, 316, 339)
# The question whether to buy comes over the shop, within it (left, top, right, bottom).
SHOP_AREA = (SHOP[0], SHOP[1], SHOP[0] + SHOP[2], SHOP[1] + SHOP[3])
FIRST_GOOD = (SHOP[0] + 39 + 18, SHOP[1] + 78 + 18)
FIRST_OFFER = (SHOP[0] + 39 + 18, SHOP[1] + 78 + 3 * 40 + 40 + 18)
# The backpack stands in the left column under the status panel: its first row of cells.
BACKPACK_ROW = (0, 195, 156, 50)
CHANGED = 5
MOVE_SLOT_TO_SLOT, TALK, CLOSE = 114, 60, 84


class SampleGameTest(WorldScreenTestCase):

    time_limit = 400

    def minimap_difference(self, client, tile):
        x, y, width, height = VIEW
        picture = self.box_picture(client, (x, y, width, height))
        return mean_difference(around_centre(picture), around_centre(page_view(tile)))

    def test_the_map_the_merchant_and_a_purchase_then_again_after_a_second_entry(self):
        handlers = game.SampleGame(wander=False).handlers()
        with self.playing(DRIVER, on=handlers, connection_stays=False) as (server, client):
            world = server.sessions[0].world
            start = game.map_tile(sampleworld.START)
            poll(lambda: self.minimap_difference(client, start) < MATCH, SHOWN,
                 "the minimap round the player")
            self.buy_a_sword(server, client, 1)
            # The minimap has followed the player to the merchant.
            here = game.map_tile(world.player.position)
            poll(lambda: self.minimap_difference(client, here) < MATCH, SHOWN,
                 "the minimap round the player beside the merchant")
            self.assertGreater(self.minimap_difference(client, start), MATCH, "the start")

            # Logging out saves the columns with the backpack; entering again restores them.
            leave_game(client)
            self.wait_main_screen(client)
            self.log_in(client, ACCOUNT, PASSWORD)
            self.play(server, client, FIRST_AVATAR)
            self.enter_world(server, client, session=2)
            # The server opened the backpack on entering, and the client has not closed it.
            self.assertIn(game.BACKPACK, server.sessions[1].world.opened,
                          [frame["request"] for frame in self.requests(server, CLOSE, 2)])
            self.buy_a_sword(server, client, 2)
            self.assertEqual([(e["session"], e["by"]) for e in server.transcript.of("closed")],
                             [(1, "client")], "only the logout ends a connection")

    def buy_a_sword(self, server, client, session):
        """Walks the player of the session (1, 2, ...) to the merchant, opens his shop with
        "Hi!" and buys his first good, a sword, which the backpack then shows in front."""
        world = server.sessions[session - 1].world
        for key in WALK_TO_MERCHANT:
            x, y, z = world.player.position
            dx, dy = STEPS[key]
            client.key(key)
            self.wait(server, lambda t: world.player.position == (x + dx, y + dy, z),
                      "the step to %s" % ((x + dx, y + dy),))
            # A key pressed early in a step is not taken: the next waits until it has ended.
            wait_client_time(STEP_TIME)
            self.settle(client)

        shop_before = self.box_picture(client, SHOP)
        client.key("Return")
        client.type("Hi!")
        client.key("Return")
        talk = self.request(server, TALK, SHOWN, session)["request"]
        self.assertEqual(talk["text"], "Hi!")
        self.wait_box_changed(client, SHOP, shop_before, "the shop", SHOWN, CHANGED)
        self.settle(client)

        backpack_before = self.box_picture(client, BACKPACK_ROW)
        shop = self.view(client)
        self.drag(client, FIRST_GOOD, FIRST_OFFER)
        question = self.wait_box(client, shop, SHOP_AREA, "the question whether to buy", SHOWN)
        self.assertEqual(self.requests(server, MOVE_SLOT_TO_SLOT, session), [],
                         "bought before yes")
        self.click(client, *question.right_button())  # "yes"
        bought = self.request(server, MOVE_SLOT_TO_SLOT, SHOWN, session)["request"]
        self.assertEqual((bought["container"], bought["slot"], bought["shape"],
                          bought["target_container"], bought["target_slot"]),
                         (game.SHOP, 0, sprites.SWORD, game.EQUIPMENT, game.BACK_SLOT))
        self.wait_box_changed(client, BACKPACK_ROW, backpack_before,
                              "the sword in the backpack", SHOWN, CHANGED)
        self.assertEqual(world.backpack.items[0], [sprites.SWORD, 1])
        self.assertEqual(world.backpack.count(sprites.COINS), 250 - 120)


if __name__ == "__main__":
    unittest.main()
