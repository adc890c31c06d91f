"""Chat in the sample world with OpenGL and with Direct3D 9: channel messages, private messages
and speech arrive in the console's channels and over the field, the logged channels write their
files under logs/, and a chat line shows its coloured word and its smiley."""
import unittest

from fakeserver import gamemessages as gm
from fakeserver import sampleworld
from fakeserver.server import Frame
from harness.commands import poll
from harness.frontscreens import SHOWN_WITHIN
from harness.waits import wait_picture
from worldscreen import (FIELD, DRIVERS, WorldScreenTestCase, channel_log, count_near,
                         mean_difference)

# The chat boxes lie below the game field on the 800 x 600 client area.
CHAT = (0, 390, 800, 600)
FIELD_BOX = (FIELD[0], FIELD[1], FIELD[0] + FIELD[2], FIELD[1] + FIELD[3])
# A tinted word of the chat's grey text ("{r:"), and the face of the smiley ":)".
RED_WORD, SMILEY_FACE = (224, 134, 134), (250, 160, 40)
WORLD = 1
SPEAKER = sampleworld.SPARRING_PARTNER
LOG_WAIT = 20


class ChatTest(WorldScreenTestCase):

    def pictures(self, client, *boxes):
        """Parts (left, top, right, bottom) of the client area once the client has drawn one
        more frame: one picture a frame, which sees every frame of a client slowed down by a
        loaded machine and leaves it the processor for them."""
        self.settle(client, 1)
        return [self.box_picture(client, (left, top, right - left, bottom - top))
                for left, top, right, bottom in boxes]

    def log_records(self, folder, channel):
        """The records of today's log of the channel, without their time stamps."""
        return channel_log(folder, channel)

    def wait_records(self, folder, channel, predicate, what):
        try:
            poll(lambda: predicate(self.log_records(folder, channel)), LOG_WAIT, what)
        except TimeoutError:
            self.fail("%s; %s log: %r" % (what, channel, self.log_records(folder, channel)))

    def test_messages_are_shown_and_logged(self):
        folder = self.run_folder()
        with self.playing("OpenGL", folder=folder, logs="World,Alice", loginfo="true",
                          channels="World", ignored="Mallory") as (server, client):
            session = server.sessions[0]
            session.perform([Frame(gm.channel_message(WORLD, "Bob", "hi {r:x} :)"))])
            self.wait_records(folder, "World", lambda r: "Bob: hi {r:x} :)" in r,
                              "the channel message")
            world = self.log_records(folder, "World")
            self.assertEqual(world[0], "Welcome to the world channel!")
            self.assertTrue(world[1].startswith("Say \"hello\""), world)
            self.assertEqual(world[2:], ["Bob: hi {r:x} :)"])

            session.perform([Frame(gm.private_message("Alice", "psst"))])
            session.perform([Frame(gm.private_message("Alice", "psst"))])
            self.wait_records(folder, "Alice", lambda r: len(r) >= 2, "the private messages")
            self.assertEqual(self.log_records(folder, "Alice"), ["Alice: psst"] * 2)
            notice = "There's a personal message from Alice."
            self.wait_records(folder, "Info", lambda r: notice in r, "the notification")

            # A channel that is not open, and a muted sender: nothing at all.
            session.perform([Frame(gm.channel_message(3, "Bob", "sell"),
                                   gm.private_message("Mallory", "spam"))])
            session.perform([Frame(gm.private_message("Alice", "last"))])
            self.wait_records(folder, "Alice", lambda r: "Alice: last" in r, "the last message")
            self.assertEqual(self.log_records(folder, "Info").count(notice), 1)
            self.assertFalse((folder.path / "logs" / "Trade").exists())
            self.assertFalse((folder.path / "logs" / "Mallory").exists())
            self.assertTrue(client.running(), client.output())

    def test_a_chat_line_shows_its_colour_and_smiley_and_speech_a_bubble(self):
        for driver in DRIVERS:
            with self.subTest(driver=driver), \
                    self.playing(driver, channels="") as (server, client):
                chat, field = self.pictures(client, CHAT, FIELD_BOX)
                server.sessions[0].perform([Frame(gm.speech(SPEAKER, "hi {r:red} :)"))])
                # The line stays in the chat; the bubble of a short text shows for 2.5 seconds:
                # each counts once it was seen.
                checks = {
                    "the red word": lambda chat_now, _: count_near(chat_now, RED_WORD, 0.03, 200)
                    > count_near(chat, RED_WORD, 0.03, 200) + 5,
                    "the smiley": lambda chat_now, _: count_near(chat_now, SMILEY_FACE, 0.03, 200)
                    > count_near(chat, SMILEY_FACE, 0.03, 200) + 5,
                    "the speech bubble": lambda _, field_now:
                    mean_difference(field, field_now) > 0.05,
                }
                seen = set()

                def all_seen(pictures):
                    seen.update(name for name, check in checks.items() if check(*pictures))
                    return len(seen) == len(checks)
                try:
                    wait_picture(lambda: self.pictures(client, CHAT, FIELD_BOX), all_seen,
                                 SHOWN_WITHIN, "the speech")
                except TimeoutError:
                    self.fail("not seen: %s" % sorted(set(checks) - seen))

if __name__ == "__main__":
    unittest.main()
