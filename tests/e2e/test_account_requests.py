"""An account request from the front screens: Account, then Create, the dialog filled in and
sent; the server answers and ends the connection, so that no progress box stays behind the
answer, and after "ok" on what the client shows the main screen is back."""
import unittest

from fakeserver.server import Scenario
from harness.commands import poll
from harness.frontscreens import FrontScreensCase

# The main screen's Account button (the second of its column), the account panel's Create
# button (88 x 18 at (48, 85) of the 184 x 223 panel, centred), and the e-mail input of the
# "Create Account" dialog (159 x 18 at (89, 67) of the 276 x 139 dialog, centred).
ACCOUNT_BUTTON = (400, 287)
CREATE_BUTTON = (308 + 48 + 44, 188 + 85 + 9)
EMAIL_INPUT = (262 + 89 + 80, 230 + 67 + 9)
ACCOUNT_TITLE = (262, 232, 538, 248)
NEW_ACCOUNT = 3
# What the client shows once the connection is gone: the server's answer and the text of the
# closed connection, each in a box with "ok".
BOXES_SHOWN = 2


class AccountRequestTest(FrontScreensCase):

    def test_after_the_answer_to_a_new_account_no_connecting_box_stays(self):
        server, client = self.start(Scenario())
        main_screen = self.view(client)
        self.click(client, *ACCOUNT_BUTTON)
        poll(lambda: self.changed_part(main_screen, self.view(client)), 20, "the account panel")
        self.click(client, *CREATE_BUTTON)
        poll(lambda: self.changed_part(main_screen.crop(ACCOUNT_TITLE),
                                       self.view(client).crop(ACCOUNT_TITLE)),
             20, "the Create Account dialog")
        client.type("newcomer")
        self.click(client, *EMAIL_INPUT)
        client.type("newcomer@example.org")
        client.key("Return")

        request = self.request(server, NEW_ACCOUNT)["request"]
        self.assertEqual((request["account"], request["extra"]), ("newcomer", "newcomer@example.org"))
        self.wait(server, lambda t: t.of("closed"), "the connection closed")
        self.assertEqual(server.transcript.of("closed")[0]["by"], "server")

        for shown in range(BOXES_SHOWN):
            view = poll(lambda: self.changed_part(main_screen, self.view(client))
                        and self.view(client), 20, "box %d" % (shown + 1))
            client.session.screenshot(client.log_path.with_name("account-box-%d.png" % (shown + 1)))
            self.click(client, *self.find_box(main_screen, view).right_button())
        self.assert_alike(self.view(client), main_screen, "the main screen with no box left")
        self.assertTrue(client.running(), client.output())


if __name__ == "__main__":
    unittest.main()
