"""The front screens as a player meets them: a client that starts with the settings a first start
writes (only the server's address set), the places of the main screen, the login window and the
avatar list on its 800 x 600 client area, and the boxes the client draws in the middle of it."""

import subprocess

import numpy
from PIL import Image, ImageChops

from datagen import config
from fakeserver.server import FakeServer
from harness.commands import poll, slowness
from harness.testcase import ClientTestCase
from harness.waits import wait_picture

# The main screen's column of buttons, 88 x 18 from (356, 250), 28 apart: the first reads
# "Login" without Steam and "Play" with it.
LOGIN_BUTTON = (400, 259)
PLAY_BUTTON_OF_STEAM = LOGIN_BUTTON
EXIT_BUTTON = (400, 343)
# The login window, 226 x 139 at (287, 231): its password input, 100 x 18 at (98, 67), and the
# line of its CAPS Lock warning, at (15, 115).
PASSWORD_INPUT = (435, 307)
# The login window's title band, above the main screen's buttons (left, top, right, bottom).
LOGIN_TITLE = (287, 231, 513, 249)
WARNING_LINE = (302, 344, 120, 14)
# The avatar list, 356 x 249 at (222, 176): its list from (38, 57) with rows 12 high below a
# margin of 4, and "play", 54 x 16 at (290, 221).
SECOND_AVATAR = (310, 255)
FIRST_AVATAR = (SECOND_AVATAR[0], SECOND_AVATAR[1] - 12)
PLAY_BUTTON = (539, 405)
# The middle of "play" (left, top, right, bottom), clear of the login window's shadow: the main
# screen's background shows there until the avatar list is drawn.
PLAY_BUTTON_BOX = (522, 399, 556, 411)
# The boxes' push buttons (54 x 16): "yes", "ok" or "cancel" 66 pixels left of the box's right
# edge, "no" 12 right of its left edge, both 28 above its bottom edge; aimed at their middle.
BOX_BUTTON_MIDDLE = (27, 8)
# A Steam account (its id above 32 bits) and the ticket its Steam hands out for the game server;
# the fake server accepts the ticket when its scenario lists it.
STEAM_ID = 76561198000000042
STEAM_TICKET = bytes.fromhex("140000000a1b2c3d4e5f60718293a4b5c6d7e8f9")
STEAM_TICKET_HANDLE = 7
# The client's ping request, sent once a second in the game and never before, when its main
# window gets the timer message of this timer id.
PING = 240
WM_TIMER, SECOND_TIMER = 0x0113, 1
# How long the client may take to draw what the server sent or an input opened.
SHOWN_WITHIN = 30
# How long a client on a loaded machine may take over a few frames (the first ones with a new
# driver or new pictures take longest).
FRAMES_WITHIN = 120
# The largest difference of a colour channel between two pictures of what is still the same.
ALIKE = 24
# Frames after which a box that has come is drawn whole; the least size of a box (width, height).
STILL_FRAMES = 5
LEAST_BOX = (100, 80)
# The frame rate the tests' clients aim at, below a first start's 100: drawn by the software
# renderer, each frame costs CPU time that several clients on a few cores then lack; 30 frames
# a second still show every state a test waits for.
TEST_TARGET_FPS = 30


def steam_control(ticket_result=1):
    """The Steam stand-in's control text for a Steam that starts as STEAM_ID and hands out
    STEAM_TICKET, its request answered with `ticket_result`."""
    return (f"init 1\nsteam_id {STEAM_ID}\nticket_handle {STEAM_TICKET_HANDLE}\n"
            f"ticket {STEAM_TICKET.hex()}\nticket_result {ticket_result}\n")


def exchange(transcript):
    """The messages of both sides in order, shortly: the client's requests as decoded (pings
    left out) and the opcodes of the server's frames."""
    lines = []
    for event in transcript.events:
        if event["event"] == "server_frame":
            lines.append("server %s" % event["ops"])
        elif event["event"] == "client_frame" and event.get("request", {}).get("op") != 240:
            lines.append("client %s" % event.get("request", event.get("error")))
        elif event["event"] == "closed":
            lines.append("closed by %s" % event["by"])
    return "\n".join([""] + lines)


def client_part(client, box):
    """The part (left, top, right, bottom) of the client's client area as it is on screen now:
    rows of (red, green, blue) bytes."""
    area = client.probe.client_area(client.wait_window().hwnd)
    left, top, right, bottom = box
    return client.session.grab(area.x + left, area.y + top, right - left, bottom - top)


def enter_game(client, account, password, wait_avatar_list):
    """Without a test case (the demo): logs in through the login window and plays the first
    avatar once wait_avatar_list() has returned and the list is drawn."""
    main_screen = client_part(client, PLAY_BUTTON_BOX)
    client.click(*LOGIN_BUTTON)
    client.settle()  # the login window takes the keys from here on
    client.type(account)
    client.click(*PASSWORD_INPUT)
    client.type(password)
    client.key("Return")
    wait_avatar_list()
    client.settle()
    poll(lambda: client_part(client, PLAY_BUTTON_BOX) != main_screen, SHOWN_WITHIN,
         "the avatar list drawn")
    client.click(*FIRST_AVATAR)
    client.click(*PLAY_BUTTON)


def leave_game(client):
    """Closes the window in the game: the client asks whether to log out, Return answers yes,
    and the main screen shows again."""
    client.close()
    client.settle()
    client.key("Return")
    client.settle()


def _cropped(image, box):
    return image if box is None else image.crop(box)


class Box:
    """A box the client drew centred on its client area, found as the part of the screen it
    changed: its left and top edges (the left one may be its shadow's, 3 pixels further out,
    which the buttons' middles allow for), and its size from its being centred."""

    def __init__(self, left, top, area_width, area_height):
        self.x, self.y = left, top
        self.width, self.height = area_width - 2 * left, area_height - 2 * top

    def right_button(self):
        return (self.x + self.width - 66 + BOX_BUTTON_MIDDLE[0],
                self.y + self.height - 28 + BOX_BUTTON_MIDDLE[1])

    def left_button(self):
        return (self.x + 12 + BOX_BUTTON_MIDDLE[0],
                self.y + self.height - 28 + BOX_BUTTON_MIDDLE[1])

    def __repr__(self):
        return "Box(%d, %d, %d x %d)" % (self.x, self.y, self.width, self.height)


class FrontScreensCase(ClientTestCase):
    """Clients of new players against fake servers, and the view of their client area."""

    time_limit = 120

    def setUp(self):
        super().setUp()
        self._windows = {}
        self._areas = {}
        self._main_screens = {}

    def start(self, scenario, folder=None, **settings):
        """A fake server playing the scenario and a client whose settings name it, otherwise as
        a first start writes them but for TEST_TARGET_FPS and the given `settings` values;
        returns both once the main screen shows."""
        server = FakeServer(scenario).start()
        self.addCleanup(server.stop)
        folder = folder or self.run_folder()
        values = config.new_file_values()
        values.update(host="127.0.0.1", port=str(server.port), target=str(TEST_TARGET_FPS))
        values.update(settings)
        folder.write("data/" + config.FILE_NAME, config.render(values))
        client = self.start_client(folder)
        client.wait_window()
        self._main_screens[client.pid] = self.wait_still(client, "the main screen drawn")
        return server, client

    def open_login(self, client):
        """Clicks Login and waits until the login window is drawn: keys typed before it opened
        would go to the main screen."""
        before = self.view(client)
        self.click(client, *LOGIN_BUTTON)
        self.wait_shown(client, before, LOGIN_TITLE, "login window")

    def log_in(self, client, account, password):
        """Opens the login window, types the account (its input has the focus), moves to the
        password input, types it and presses Enter."""
        self.open_login(client)
        client.type(account)
        self.click(client, *PASSWORD_INPUT)
        client.type(password)
        client.key("Return")

    def play(self, server, client, avatar):
        """Once the avatar list is up, clicks the avatar's name (FIRST_AVATAR, SECOND_AVATAR)
        and "play"."""
        self.wait(server, lambda t: len(t.of("server_frame")) >= 2, "the avatar list")
        self.settle(client)
        self.wait_shown(client, self._main_screens[client.pid], PLAY_BUTTON_BOX,
                        "the avatar list drawn")
        self.click(client, *avatar)
        self.click(client, *PLAY_BUTTON)

    def wait_main_screen(self, client):
        """Waits until the client shows its main screen again, as after its start."""
        self.wait_gone(client, self._main_screens[client.pid], PLAY_BUTTON_BOX, "the main screen")

    @staticmethod
    def transcript_summary(server):
        return exchange(server.transcript)

    @staticmethod
    def requests(server, op, session=None):
        """The client frames carrying request op: on every connection, or on the session's (1,
        2, ... in the order of connecting) alone."""
        return [f for f in server.transcript.of("client_frame")
                if f.get("request", {}).get("op") == op
                and session in (None, f["session"])]

    def request(self, server, op, timeout=30, session=None):
        """The first client frame carrying request op (on the session's connection), once it
        arrived."""
        self.wait(server, lambda t: self.requests(server, op, session), "client request %d" % op,
                  timeout)
        return self.requests(server, op, session)[0]

    def wait_closed_by_client(self, server, count=1, timeout=30):
        self.wait(server, lambda t: sum(e["by"] == "client" for e in t.of("closed")) >= count,
                  "%d connection(s) closed by the client" % count, timeout)

    def window(self, client):
        """The client's main window, found once: it stays while the client runs."""
        if client.pid not in self._windows:
            self._windows[client.pid] = client.wait_window()
        return self._windows[client.pid]

    def area(self, client):
        """The client area's place on the screen, asked once: the window does not move."""
        if client.pid not in self._areas:
            self._areas[client.pid] = client.probe.client_area(self.window(client).hwnd)
        return self._areas[client.pid]

    def settle(self, client, frames=2):
        """As Client.settle: returns once the client has handled the input sent so far and drawn
        the result (and what the server sent before, which it reads as it comes); a frame that
        outlasts the probe's patience is waited for as long as FRAMES_WITHIN allows."""
        def synced():
            try:
                return client.probe.sync(self.window(client).hwnd, frames)
            except (subprocess.TimeoutExpired, RuntimeError):
                if not client.running():
                    raise
                return None
        return poll(synced, FRAMES_WITHIN, "%d frames of client %d" % (frames, client.pid))

    def wait_requests_sent(self, client, server, timeout=30):
        """Returns once the fake server has received every request that the input given so far
        made the client in the game send: the client has handled it, then sends pings, which
        come after those requests on the connection."""
        self.settle(client)
        hwnd = self.window(client).hwnd
        self.assertTrue(server.ping_barrier(
            lambda: [client.probe.post(hwnd, WM_TIMER, SECOND_TIMER) for _ in range(2)],
            timeout=timeout * slowness()), "the pings after the input")

    def click(self, client, x, y):
        """Clicks (x, y) of the client area, whose place is asked once."""
        client.click(x, y, area=self.area(client))

    def drag(self, client, start, end, steps=10):
        """Drags with the left button from one point of the client area to another, in steps
        that the client sees one by one."""
        area = self.area(client)
        start_x, start_y = area.x + start[0], area.y + start[1]
        end_x, end_y = area.x + end[0], area.y + end[1]
        client.session.xdotool("mousemove", start_x, start_y, "mousedown", "1")
        for step in range(1, steps + 1):
            self.settle(client, 1)
            client.session.xdotool("mousemove", start_x + (end_x - start_x) * step // steps,
                                   start_y + (end_y - start_y) * step // steps)
        self.settle(client, 1)
        client.session.xdotool("mouseup", "1")

    def view(self, client):
        """The client area as an RGB image, once the latest input has been drawn; the pointer
        rests in the top left corner, where it lights up nothing (off the window the client
        would keep the last place the pointer had in it)."""
        area = self.area(client)
        client.session.xdotool("mousemove", area.x + 1, area.y + 1)
        self.settle(client)
        return Image.frombytes("RGB", (area.width, area.height),
                               client.session.grab(area.x, area.y, area.width, area.height))

    def wait_view(self, client, accepted, what, timeout=SHOWN_WITHIN):
        """Waits until a view of the client area satisfies accepted(view) and returns it."""
        return wait_picture(lambda: self.view(client), accepted, timeout, what)

    def wait_still(self, client, what, timeout=SHOWN_WITHIN):
        """Waits until two views of the client area in a row are alike and returns the later."""
        views = [self.view(client)]

        def still(view):
            earlier = views[-1]
            views.append(view)
            return self.changed_part(earlier, view) is None
        return self.wait_view(client, still, what, timeout)

    def wait_shown(self, client, before, box, what, timeout=SHOWN_WITHIN):
        """Waits until the part `box` (left, top, right, bottom; None: all) of the client area
        looks other than in the view `before`, and returns the view."""
        return self.wait_view(client, lambda view: self.changed_part(
            _cropped(before, box), _cropped(view, box)), what, timeout)

    def wait_gone(self, client, before, box, what, timeout=SHOWN_WITHIN):
        """Waits until the part `box` (left, top, right, bottom; None: all) of the client area
        looks as in the view `before` again, and returns the view."""
        return self.wait_view(client, lambda view: self.changed_part(
            _cropped(before, box), _cropped(view, box)) is None, what, timeout)

    @staticmethod
    def changed_part(before, after):
        """The rectangle (left, top, right, bottom) of the client area that differs between two
        images of it, or None when they are alike."""
        return ImageChops.difference(before, after).convert("L").point(
            lambda value: 255 if value > ALIKE else 0).getbbox()

    @staticmethod
    def still_shown(before, shown, now):
        """The share of the pixels that changed from `before` to `shown` and look in `now` as
        they did in `shown`: near 0 once what appeared has gone again, even where the picture
        under it (an animated tile) has changed meanwhile."""
        def changed(one, other):
            return numpy.abs(numpy.asarray(one, dtype=int)
                             - numpy.asarray(other, dtype=int)).max(axis=2) > ALIKE
        appeared = changed(before, shown)
        return float((appeared & ~changed(shown, now)).sum()) / max(1, int(appeared.sum()))

    def find_box(self, before, after):
        """The centred box that appeared between two images of the client area."""
        changed = self.changed_part(before, after)
        self.assertIsNotNone(changed, "no box appeared")
        left, top, _, _ = changed
        box = Box(left, top, after.width, after.height)
        self.assertGreater(box.width, LEAST_BOX[0], box)
        self.assertGreater(box.height, LEAST_BOX[1], box)
        return box

    def wait_box(self, client, before, within, what, timeout=SHOWN_WITHIN):
        """Waits for the centred box that comes over the part `within` (left, top, right,
        bottom) of the client area, which showed `before`, and returns it once it is drawn whole:
        its left and top edges are where that part changed first, the same in two views some
        frames apart. What changes outside that part (an animated tile, a text fading out) is
        no box's."""
        def box_in(view):
            changed = self.changed_part(before.crop(within), view.crop(within))
            if changed is None:
                return None
            box = Box(within[0] + changed[0], within[1] + changed[1], view.width, view.height)
            return box if box.width > LEAST_BOX[0] and box.height > LEAST_BOX[1] else None

        def whole():
            first = box_in(self.view(client))
            if first is None:
                return None
            self.settle(client, STILL_FRAMES)
            again = box_in(self.view(client))
            return [first] if again and (again.x, again.y) == (first.x, first.y) else None
        return poll(whole, timeout, what)[0]

    def assert_alike(self, image, reference, what):
        self.assertIsNone(self.changed_part(reference, image), what)
