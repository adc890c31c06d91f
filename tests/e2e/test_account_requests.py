"""The account requests from the front screens, one after another in one client: Account, then
Create, Lost or Password, the dialog filled in and sent. The server answers each with a text and
ends the connection; the answer is the one box the client shows (no error over it, no progress
box behind it), and after "ok" on it the main screen is back."""
import hashlib
import unittest

from fakeserver.server import Scenario
from harness.frontscreens import FrontScreensCase

# The main screen's Account button (the second of its column); the account panel, 184 x 223
# centred, with its buttons (88 x 18) at (48, 85), (48, 113) and (48, 141).
ACCOUNT_BUTTON = (400, 287)
PANEL = (308, 189)


def panel_button(top):
    return (PANEL[0] + 48 + 44, PANEL[1] + top + 9)


def dialog(width, height):
    """The place of a dialog of the size, centred on the 800 x 600 client area."""
    return (400 - width // 2, 300 - height // 2)


def title_band(place, width):
    return (place[0], place[1] + 1, place[0] + width, place[1] + 17)


def middle_of_input(place, x, y, width):
    """The middle of a dialog's input (18 high) at (x, y) of the dialog."""
    return (place[0] + x + width // 2, place[1] + y + 9)


CREATE, LOST, PASSWORD = dialog(276, 139), dialog(266, 119), dialog(264, 179)

# Each request: its panel button, the title band of its dialog, what is typed (into the focused
# first input, then into each input clicked), its opcode and the fields the server decodes.
REQUESTS = [
    ("Create", panel_button(85), title_band(CREATE, 276),
     [(None, "newcomer"), (middle_of_input(CREATE, 89, 67, 159), "newcomer@example.org")],
     3, {"account": "newcomer", "extra": "newcomer@example.org"}),
    ("Lost", panel_button(113), title_band(LOST, 266),
     [(None, "tester@example.org")],
     4, {"extra": "tester@example.org"}),
    ("Password", panel_button(141), title_band(PASSWORD, 264),
     [(None, "tester"), (middle_of_input(PASSWORD, 127, 67, 109), "secret"),
      (middle_of_input(PASSWORD, 127, 87, 109), "fresh"),
      (middle_of_input(PASSWORD, 127, 107, 109), "fresh")],
     5, {"account": "tester", "new_password_md5": hashlib.md5(b"fresh").hexdigest()}),
]


class AccountRequestTest(FrontScreensCase):

    time_limit = 240

    def test_the_answer_to_each_account_request_is_the_one_box_shown(self):
        server, client = self.start(Scenario())
        main_screen = self.view(client)
        for number, (name, button, title, typed, op, fields) in enumerate(REQUESTS, 1):
            with self.subTest(name):
                self.click(client, *ACCOUNT_BUTTON)
                panel = self.wait_shown(client, main_screen, None, "the account panel")
                self.click(client, *button)
                self.wait_shown(client, panel, title, "the %s dialog" % name)
                for place, text in typed:
                    if place:
                        self.click(client, *place)
                    client.type(text)
                client.key("Return")

                request = self.request(server, op)["request"]
                self.assertEqual({key: request[key] for key in fields}, fields)
                self.wait(server, lambda t: len(t.of("closed")) >= number,
                          "the connection closed")
                self.assertEqual(server.transcript.of("closed")[-1]["by"], "server")

                answer = self.wait_still(client, "the answer drawn")
                client.session.screenshot(
                    client.log_path.with_name("account-%s.png" % name.lower()))
                self.click(client, *self.find_box(main_screen, answer).right_button())
                self.wait_gone(client, main_screen, None, "the main screen after one box")
                self.settle(client, 5)
                self.assert_alike(self.view(client), main_screen, "the main screen, no box left")
        self.assertTrue(client.running(), client.output())


if __name__ == "__main__":
    unittest.main()
