"""The server's notices about itself while the client is in the game state, against the real
client: a suspension darkens the screen behind its one notice until the server ends it, and the
crashed server's question is answered with "proceed"."""
import unittest

from datagen import config, sprites
from fakeserver import notices
from fakeserver.messages import Avatar, avatar_text, enter_game
from fakeserver.server import FakeServer, Frame, Scenario
from harness import ClientTestCase
from harness.commands import poll
from harness.waits import BETWEEN_SINGLE_CLICKS, wait_client_time

NOTICE_WIDTH, NOTICE_HEIGHT = 335, 120
# The middle of the proceed button, from the notice's corner.
PROCEED = (269 + 27, 92 + 8)
# Beside the notice, inside a message box wider than it: where the dimming shows.
BESIDE = (-50, 25, 40, 70)  # x from the notice's left edge, y from its top, width, height
# How long the client may take to show a notice, and how far two readings of a still screen may
# differ.
SHOWN_WITHIN, STILL = 30, 0.5


class ServerNoticeTest(ClientTestCase):
    time_limit = 300

    def start_in_game(self):
        """A client that plays its configured avatar; the server answers with a long text,
        whose wide box shows beside the notices, and the move into the game state."""
        avatar = Avatar(1001, "Aria", shape=sprites.PERSON, outfit=sprites.PERSON_OUTFIT)
        scenario = Scenario(avatars=[avatar], on={
            (1, 7): [Frame(avatar_text("W" * 90)), Frame(enter_game())]})
        server = FakeServer(scenario).start()
        self.addCleanup(server.stop)
        folder = self.run_folder()
        settings = config.test_client_variant("127.0.0.1", server.port, "tester", "secret")
        folder.write("data/" + config.FILE_NAME, settings.file)
        client = self.start_client(folder)
        self.wait(server, lambda t: any(f["ops"] == [11] for f in t.of("server_frame")),
                  "entering the game")
        return server, client

    def notice_corner(self, client):
        """The screen position of a notice centred in the client area."""
        area = client.probe.client_area(client.wait_window().hwnd)
        return (area.x + area.width // 2 - NOTICE_WIDTH // 2,
                area.y + area.height // 2 - NOTICE_HEIGHT // 2), area

    def beside_notice(self, client):
        (x, y), _ = self.notice_corner(client)
        return client.session.mean_brightness(x + BESIDE[0], y + BESIDE[1], BESIDE[2], BESIDE[3])

    def still_brightness(self, client, differs_from=None):
        """The brightness beside the notice once two readings a frame apart agree (the dimming
        fades in and out), and, with `differs_from`, once it has left that value."""
        readings = [self.beside_notice(client)]

        def still():
            client.settle()
            readings.append(self.beside_notice(client))
            return (abs(readings[-1] - readings[-2]) <= STILL
                    and (differs_from is None or abs(readings[-1] - differs_from) > 10 * STILL))
        poll(still, SHOWN_WITHIN, "a still screen beside the notice; brightness %s" % readings)
        return readings[-1]

    def assert_brightness(self, client, clear, share, before):
        """Once the screen beside the notice has changed from the brightness `before`, it
        stands at `share` of its brightness without a notice (a black of alpha 0x80 over it
        leaves 127/255)."""
        self.assertAlmostEqual(self.still_brightness(client, before) / clear, share, delta=0.06)

    def send(self, server, *messages):
        server.sessions[0].perform([Frame(message) for message in messages])

    def proceeds(self, server):
        return [f for f in server.transcript.of("client_frame")
                if f.get("request", {}).get("op") == 248]

    def test_suspension_and_crash_notices(self):
        server, client = self.start_in_game()
        # The message box beside the notice is drawn.
        poll(lambda: self.beside_notice(client) > 10, SHOWN_WITHIN, "the message box")
        clear = self.still_brightness(client)

        # Two suspensions in a row stand as one notice: half dark, not a quarter.
        self.send(server, notices.server_suspended(), notices.server_suspended())
        self.assert_brightness(client, clear, 0.5, clear)

        self.send(server, notices.suspension_over())
        self.assert_brightness(client, clear, 1.0, clear / 2)

        self.send(server, notices.server_crashed())
        self.assert_brightness(client, clear, 0.5, clear)

        (x, y), area = self.notice_corner(client)
        for _ in range(2):
            client.click(x - area.x + PROCEED[0], y - area.y + PROCEED[1])
            client.settle()
            wait_client_time(BETWEEN_SINGLE_CLICKS)
        self.wait(server, lambda t: len(self.proceeds(server)) == 2, "both proceed requests", 20)
        for frame in self.proceeds(server):
            self.assertEqual((frame["state"], frame["encrypted"]), (2, True))
            self.assertEqual(frame["request"], {"op": 248, "type": "crash_proceed"})
            self.assertEqual(frame["counter"], frame["expected_counter"])
        # The notice stays.
        client.settle()
        self.assertAlmostEqual(self.beside_notice(client) / clear, 0.5, delta=0.06)
        self.assertTrue(client.running())


if __name__ == "__main__":
    unittest.main()
