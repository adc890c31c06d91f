"""Two minutes of the fake server's storm, with OpenGL and with Direct3D 9: persons appear, leave,
step across floors, are pushed, teleport, take hits and die around a player who walks about with
keys in every direction and clicks on the field, while the server pushes the player, moves it up
and down floors and sends it fresh areas. The client keeps running, shows no box, keeps its
connection (its pings keep coming) and keeps drawing frames."""
import time
import unittest

from fakeserver.server import Scenario
from fakeserver.storm import PING, Storm
from harness.frontscreens import FIRST_AVATAR, FrontScreensCase
from harness.soak import PING_SILENCE, Lost, PingLog, Player, last_frames
from worldscreen import ACCOUNT, DRIVERS, PASSWORD, server_ops, walks

STORM_SECONDS = 120
# The server's moves of the player: a fresh area, a forced step, a floor up and one down.
PLAYER_MOVES = {48, 58, 112, 113}
# The crowd's: appearing, leaving, stepping, being pushed, taking hits, leaving a corpse.
CROWD_OPS = {96, 98, 104, 107, 106, 64}


class SoakTest(FrontScreensCase):

    time_limit = 2 * STORM_SECONDS + 320

    def test_two_minutes_of_the_storm_in_each_driver(self):
        for seed, driver in enumerate(DRIVERS, 1):
            with self.subTest(driver=driver):
                self.storm(driver, seed)

    def storm(self, driver, seed):
        pings = PingLog()
        handlers = Storm(seed).handlers()
        handlers[(2, PING)] = pings.answer
        server, client = self.start(Scenario(accounts={ACCOUNT: PASSWORD}, on=handlers),
                                    engine=DRIVERS[driver], widescreen="false")
        try:
            self.log_in(client, ACCOUNT, PASSWORD)
            self.play(server, client, FIRST_AVATAR)
            self.wait(server, lambda t: [11, 16, 18, 48] in server_ops(t), "the area")
            self.wait(server, lambda t: pings.count() >= 2, "the client's pings in the game", 60)
            player = Player(client, server, pings, seed)
            try:
                first_frame = player.frame_count()
                player.play(STORM_SECONDS)  # checks for an end, a box and the connection
                last_frame = player.frame_count()
            except Lost as lost:
                self.fail("%s\nthe client's output:\n%s\nthe last frames:\n%s" % (
                    lost, client.output(), last_frames(server.transcript)))
            self.assertGreater(last_frame, first_frame, "frames are drawn")
            self.assertLess(time.monotonic() - pings.last(), PING_SILENCE, "pings come")
            self.assertEqual(server.transcript.of("closed"), [], "the connection stays")
            self.assertTrue(client.running())
            # The storm blew, the server moved the player and the player walked about.
            ops = {op for frame in server_ops(server.transcript)[1:] for op in frame}
            self.assertLessEqual(CROWD_OPS, ops)
            self.assertGreaterEqual(len(PLAYER_MOVES & ops), 2, ops)
            self.assertGreaterEqual(len(set(walks(server.transcript))), 4)
            self.assertGreater(player.clicks, 0)
        finally:
            client.kill()
            server.stop()


if __name__ == "__main__":
    unittest.main()
