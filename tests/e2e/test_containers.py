"""Containers and equipment in the normal layout: a container the server opens stands in the left
column under the status panel and shows its items, the equipment beside the console shows what
the player wears; a drag from a container cell to the equipment's back slot asks the server to
move the item there; the server's close of a container makes the client close it once; an
experience message writes its line in the Info channel. A stack dragged from a cell opens the
split window, whose amount goes out with the move; a click on an item asks the server what it
is, and the answer shows as a tooltip at the click. Items larger than a tile, or drawn high
over their tile, stay inside their cells in the bag and on the body, and so does the mark of
the item under the pointer. In the sample world the chest opens under the backpack and takes a
thing dragged from it, which then goes back."""
import unittest

import numpy

from datagen import sprites
from fakeserver import containers, samplegame, sampleworld
from fakeserver.server import Frame
from harness.commands import poll
from harness.frontscreens import SHOWN_WITHIN
from harness.waits import wait_picture
from worldscreen import DRIVERS, WorldScreenTestCase, channel_log, tile_centre

BAG = 3
# The console is centred on the 800-pixel client area, 788 wide: the column on its left end and
# the equipment on its right end stand 6 pixels in from the area's edges.
CONSOLE_LEFT = 6
# The left column, above the console: the status panel pinned to its top, and below it the
# container, whose cells start 18 + 12 pixels in (the scroll bar's gutter).
COLUMN = (0, 0, CONSOLE_LEFT + 156, 380)
CELL_LEFT = CONSOLE_LEFT + 18 + 12
CELLS_TOP = 20 + 6
# The equipment stands at the right end of the console (y 380 of the 600-high client area); its
# cells start 12 pixels in and 6 down. Slot 2 is the third cell of the first row.
EQUIPMENT = (800 - CONSOLE_LEFT - 156, 380)
BACK_SLOT = (EQUIPMENT[0] + 12 + 2 * 40 + 18, EQUIPMENT[1] + 6 + 18)
LAST_SLOT = (EQUIPMENT[0] + 12 + 2 * 40 + 18, EQUIPMENT[1] + 6 + 4 * 40 + 18)
LOG_WAIT = 20
# Inside the stone house, with the chest on the next tile east; the backpack the server opens on
# entering stands in the left column under the status panel, from this row.
BESIDE_THE_CHEST = (25, 10, sampleworld.GROUND_FLOOR)
BACKPACK_TOP = 180
# The key lies in the backpack's fifth slot.
KEY_SLOT = 4
USE_MAP_ITEM, MOVE_SLOT_TO_SLOT = 49, 114
# A cell picture's size, a pixel that shows something else (the sum of its channels' changes),
# and the pixels of a cell that show a new item.
CELL, CELL_SLACK = 36, 2
CHANGED_PIXEL = 24
CELL_SHOWN = 40
# The mean difference of a picture that shows something new.
CHANGED = 5
# The split window stands in the middle of the client area; the tooltip hangs from the point it
# was asked for: a strip of it right of and below that point.
SPLIT_PROBE = (400 - 30, 300 - 10, 60, 20)
TOOLTIP_PROBE = (10, 4, 90, 20)
WINDOW_WAIT = 30
# The tooltip stays 5 seconds.
TOOLTIP_WAIT = 4.5


def requests(transcript, op):
    return [frame["request"] for frame in transcript.of("client_frame")
            if frame.get("request", {}).get("op") == op]


class ContainersTest(WorldScreenTestCase):

    def cell_picture(self, client, x, y):
        """The 36 x 36 cell whose centre is (x, y) of the client area."""
        return self.box_picture(client, (x - 18, y - 18, 36, 36))

    def open_bag(self, client, session, *more):
        """Has the server open the bag with a sword and 7 coins (and send the further messages);
        the centre of its first cell, once it shows in the column under the status panel."""
        column = self.box_picture(client, COLUMN)

        def changed_rows(picture):
            return numpy.abs(picture.astype(int) - column.astype(int)).mean(axis=(1, 2)) > CHANGED
        session.perform([Frame(containers.container_open(
            BAG, "golden bag", [(sprites.SWORD, 1), (sprites.COINS, 7)], slots=6), *more)])
        wait_picture(lambda: self.box_picture(client, COLUMN),
                     lambda picture: changed_rows(picture).any(), SHOWN_WITHIN, "the bag")
        self.settle(client)
        # The bag's window starts at the first row that changed; its cells lie below its title
        # band and inside its grid's frame.
        changed = numpy.flatnonzero(changed_rows(self.box_picture(client, COLUMN)))
        self.assertTrue(changed.size, "the bag")
        return (CELL_LEFT + 18, int(changed[0]) + CELLS_TOP + 18)

    def test_split_and_tooltip(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), self.playing(driver) as (server, client):
                session = server.sessions[0]
                sword = self.open_bag(client, session)
                coins = (sword[0] + 40, sword[1])

                # The 7 coins dragged onto the back slot: the split window asks how many; 3
                # typed and Enter move 3.
                split_area = self.box_picture(client, SPLIT_PROBE)
                self.drag(client, coins, BACK_SLOT)
                self.wait_box_changed(client, SPLIT_PROBE, split_area, "the split window",
                                      WINDOW_WAIT, CHANGED)
                client.type("3")
                client.key("Return")
                self.wait(server, lambda t: requests(t, 114), "the move request")
                move = requests(server.transcript, 114)[0]
                self.assertEqual((move["container"], move["slot"], move["target_container"],
                                  move["target_slot"], move["shape"], move["count"]),
                                 (BAG, 1, 0, 2, sprites.COINS, 3))
                self.settle(client)

                # A click on the sword asks what it is (op 164); the answer (op 163) hangs from
                # the click point.
                left, top, width, height = TOOLTIP_PROBE
                probe = (sword[0] + left, sword[1] + top, width, height)
                before = self.box_picture(client, probe)
                client.click(*sword)
                self.wait(server, lambda t: requests(t, 164), "the look request")
                look = requests(server.transcript, 164)[0]
                self.assertEqual((look["container"], look["slot"], look["shape"]),
                                 (BAG, 0, sprites.SWORD))
                session.perform([Frame(containers.item_description(
                    "Sword", "A plain blade.", attributes=[(1, "12")]))])
                self.wait_box_changed(client, probe, before, "the tooltip", TOOLTIP_WAIT, CHANGED)
                client.session.screenshot(client.log_path.with_name("tooltip %s.png" % driver))

    def point_at(self, client, x=1, y=1):
        """Moves the pointer to (x, y) of the client area (by default its top left corner, over
        no window that marks what is under it) and returns once the client has drawn that."""
        area = self.area(client)
        client.session.xdotool("mousemove", area.x + x, area.y + y)
        self.settle(client)

    def assert_changed_only_in(self, before, after, cells, what):
        """The pictures differ, and only inside the cells ((left, top) of 36 x 36 cells of the
        pictures, give or take the half of the gap between two cells that CELL_SLACK allows),
        each of which shows something new."""
        changed = numpy.abs(after.astype(int) - before.astype(int)).sum(axis=2) > CHANGED_PIXEL
        inside = numpy.zeros(changed.shape, dtype=bool)
        for left, top in cells:
            inside[max(top - CELL_SLACK, 0):top + CELL + CELL_SLACK,
                   max(left - CELL_SLACK, 0):left + CELL + CELL_SLACK] = True
            self.assertGreater(int(changed[top:top + CELL, left:left + CELL].sum()), CELL_SHOWN,
                               "%s: the cell at %d, %d" % (what, left, top))
        rows, columns = numpy.nonzero(changed & ~inside)
        self.assertEqual(len(rows), 0, "%s: changed outside the cells at %s" % (
            what, list(zip(columns.tolist(), rows.tolist()))[:10]))

    def test_large_items_stay_inside_their_cells(self):
        """An axe whose picture is two tiles by two and an orb drawn high over its tile, in the
        bag and on the body: each is drawn inside its cell. The item under the pointer is marked
        inside its cell too."""
        for driver in DRIVERS:
            with self.subTest(driver=driver), self.playing(driver) as (server, client):
                session = server.sessions[0]
                first = self.open_bag(client, session)
                self.point_at(client)
                # The bag's window, from its top; the equipment's cells 12 and 13 in its last row.
                bag = (0, first[1] - CELL // 2 - CELLS_TOP, COLUMN[2], CELLS_TOP + 2 * CELL)
                body = (EQUIPMENT[0], EQUIPMENT[1], 156, 600 - EQUIPMENT[1])
                bag_cells = [(CELL_LEFT + 40 * i, CELLS_TOP) for i in range(3)]
                body_cells = [(12 + 40 * column, 6 + 4 * 40) for column in (0, 1)]
                bag_before = self.box_picture(client, bag)
                body_before = self.box_picture(client, body)

                session.perform([Frame(
                    containers.container_open(BAG, "golden bag", [
                        (sprites.GREAT_AXE, 1), (sprites.ORB, 1), (sprites.SWORD, 1)], slots=6),
                    containers.container_replace(0, 12, sprites.GREAT_AXE),
                    containers.container_replace(0, 13, sprites.ORB))])
                left, top = body_cells[0]
                self.wait_box_changed(client, (body[0] + left, body[1] + top, 2 * 40, CELL),
                                      body_before[top:top + CELL, left:left + 2 * 40],
                                      "the items on the body", SHOWN_WITHIN)
                self.settle(client)
                bag_after = self.box_picture(client, bag)
                body_after = self.box_picture(client, body)
                client.session.screenshot(client.log_path.with_name("slot items %s.png" % driver))
                self.assert_changed_only_in(bag_before, bag_after, bag_cells, "the bag")
                self.assert_changed_only_in(body_before, body_after, body_cells, "the body")

                # The sword under the pointer gets its mark, inside its cell.
                left, top = bag_cells[2]
                self.point_at(client, bag[0] + left + CELL // 2, bag[1] + top + CELL // 2)
                hovered = self.box_picture(client, bag)
                client.session.screenshot(client.log_path.with_name("slot hover %s.png" % driver))
                self.assert_changed_only_in(bag_after, hovered, bag_cells[2:], "the hover mark")

    def test_a_thing_goes_into_the_chest_and_comes_out_again(self):
        """The chest beside the player opens with a right click in the column under the
        backpack, where the column leaves room for its first row; the key dragged from the
        backpack onto a thing in the chest goes into the chest, which is not full and shows it
        in front, and dragged from there onto a free cell of the backpack comes back. The chest
        stays open throughout."""
        for driver in DRIVERS:
            handlers = samplegame.SampleGame(wander=False, start=BESIDE_THE_CHEST).handlers()
            with self.subTest(driver=driver), self.playing(
                    driver, BESIDE_THE_CHEST, on=handlers) as (server, client):
                world = server.sessions[0].world
                column = self.box_picture(client, COLUMN)
                client.click(*tile_centre(1, 0), button=3, area=self.area(client))
                use = self.request(server, USE_MAP_ITEM)["request"]
                self.assertEqual((use["dx"], use["dy"], use["shape"]), (1, 0, sprites.CHEST))
                chest_top = self.new_window_top(client, column, "the chest")
                key_cell = self.cell_centre(BACKPACK_TOP, KEY_SLOT)

                def chest_cell(slot):
                    return self.cell_centre(chest_top, slot)

                before = self.cell_picture(client, *chest_cell(0))
                self.drag(client, key_cell, chest_cell(2))
                put = self.request(server, MOVE_SLOT_TO_SLOT)["request"]
                self.assertEqual((put["container"], put["slot"], put["target_container"],
                                  put["shape"]), (samplegame.BACKPACK, KEY_SLOT, samplegame.CHEST,
                                                  sprites.KEY))
                self.wait_box_changed(client, self.cell_box(chest_cell(0)), before,
                                      "the key in the chest", SHOWN_WITHIN, CHANGED)
                self.assertEqual(world.chest.items[0], [sprites.KEY, 1])

                self.drag(client, chest_cell(0), key_cell)
                self.wait(server, lambda t: len(requests(t, 114)) == 2, "the move back")
                taken = requests(server.transcript, 114)[1]
                self.assertEqual((taken["container"], taken["slot"], taken["target_container"],
                                  taken["shape"]), (samplegame.CHEST, 0, samplegame.BACKPACK,
                                                    sprites.KEY))
                self.wait(server, lambda t: world.backpack.count(sprites.KEY) == 1,
                          "the key in the backpack")
                self.wait_requests_sent(client, server)
                self.assertEqual(requests(server.transcript, 84), [], "the chest stays open")
                client.session.screenshot(client.log_path.with_name("chest %s.png" % driver))

    def new_window_top(self, client, column, what):
        """The top of the window that opens in the left column, once it shows: the first row
        of the column that changed from the picture `column`."""
        def changed_rows(picture):
            return numpy.abs(picture.astype(int) - column.astype(int)).mean(axis=(1, 2)) > CHANGED
        wait_picture(lambda: self.box_picture(client, COLUMN),
                     lambda picture: changed_rows(picture).any(), SHOWN_WITHIN, what)
        self.settle(client)
        return int(numpy.flatnonzero(changed_rows(self.box_picture(client, COLUMN)))[0])

    @staticmethod
    def cell_centre(window_top, slot):
        """The centre of a slot's cell in a container window of the left column whose top is
        given: three cells of 40 pixels to a row."""
        return (CELL_LEFT + 40 * (slot % 3) + 18, window_top + CELLS_TOP + 40 * (slot // 3) + 18)

    @staticmethod
    def cell_box(centre):
        return (centre[0] - 18, centre[1] - 18, CELL, CELL)

    def test_container_and_equipment(self):
        folder = self.run_folder()
        with self.playing("OpenGL", folder=folder, loginfo="true", experience="true") as (
                server, client):
            session = server.sessions[0]
            slot = self.cell_picture(client, *LAST_SLOT)
            first_cell = self.open_bag(client, session,
                                       containers.container_replace(0, 14, sprites.COINS, 5))
            # The coins in the equipment's last slot.
            new_slot = self.cell_picture(client, *LAST_SLOT)
            self.assertGreater(float(numpy.abs(new_slot.astype(int) - slot.astype(int)).mean()),
                               5, "the equipment")
            client.session.screenshot(client.log_path.with_name("containers.png"))

            # Dragged from its cell onto the equipment's back slot: the move request (op 114).
            self.drag(client, first_cell, BACK_SLOT)
            self.wait(server, lambda t: requests(t, 114), "the move request")
            move = requests(server.transcript, 114)[0]
            self.assertEqual((move["container"], move["slot"], move["target_container"],
                              move["target_slot"]), (BAG, 0, 0, 2))

            # The server closes the bag: the client answers with its close, once.
            session.perform([Frame(containers.container_closed(BAG))])
            self.wait(server, lambda t: requests(t, 84), "the close request")
            self.wait_requests_sent(client, server)
            self.assertEqual([r["container"] for r in requests(server.transcript, 84)], [BAG])

            session.perform([Frame(containers.experience_gained(1))])
            line = "You've gained 1 experience point."
            try:
                poll(lambda: line in channel_log(folder, "Info"), LOG_WAIT, "the Info line")
            except TimeoutError:
                self.fail("%r not in %r" % (line, channel_log(folder, "Info")))


if __name__ == "__main__":
    unittest.main()
