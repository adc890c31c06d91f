"""A long play against the fake server's sample world or its storm (used by scripts/soak.sh and
the soak end-to-end test): the player walks about with keys in every direction and clicks on the
field, while the client is watched for an end, a message box and a lost connection, and its
pace is measured: the server messages it handled per second, its frames per second and its
working set.

usage: python3 -m harness.soak FOLDER [MINUTES] [--storm] [--seed N] [--engine OpenGL|DirectX]

FOLDER holds the sample data; the client's output goes to FOLDER/client.log and the server's
transcript of both sides to FOLDER/server.jsonl. Exits with 1, saying why, when the client
ended, showed a box or lost its connection."""
import argparse
import json
import random
import subprocess
import threading
import time
from pathlib import Path

from datagen import config
from fakeserver.sampleworld import SampleWorld
from fakeserver.server import FakeServer, Frame, Scenario
from fakeserver.storm import PING, Storm
from harness.client import Client, session
from harness.commands import poll
from harness.frontscreens import enter_game, leave_game

ACCOUNT, PASSWORD = "tester", "secret"
# The fake server's frames of entering the game: the state change, the player, its status and
# the area around it.
WORLD_ARRIVAL = [11, 16, 18, 48]
# The keys that walk north, north-east and so on clockwise.
DIRECTION_KEYS = ["Up", "Prior", "Right", "Next", "Down", "End", "Left", "Home"]
# The game field on the 800 x 600 client area (the settings' widescreen off): (x, y, w, h).
FIELD = (164, 6, 471, 372)
CLICK_SHARE = 0.15
# Frames the client draws after each input before the next.
FRAMES_PER_INPUT = 2
# Seconds between looks for a message box, an ended client and the pings.
CHECK_EVERY = 5.0
# The client pings once a second and draws many frames a second; on a loaded machine it may
# stall for half a minute. This long without a ping the connection counts as lost, and without
# a frame the client as hung.
PING_SILENCE = HANG_LIMIT = 120.0
# What Wine writes when the program faults.
CRASH_MARKS = ("Unhandled exception", "Unhandled page fault", "Unhandled stack overflow")
# Seconds a client that was asked to close may take to end.
CLOSING_TIME = 120
MEMORY_EVERY = 300.0
REPORT_EVERY = 60.0
MIB = 1024 * 1024


class Lost(Exception):
    """The client ended, showed a box or lost its connection: the text says which."""


class PingLog:
    """Answers the client's pings (it sends one a second) and notes, for each, when it came and
    how many messages the server had sent before answering it. A ping shows that the client has
    read the answer to the one before it, which came after those messages."""

    def __init__(self):
        self.entries = []
        self.lock = threading.Lock()

    def answer(self, session, request):
        with self.lock:
            self.entries.append((time.monotonic(), session.sent_messages))
        return [Frame(bytes([PING]))]

    def last(self):
        with self.lock:
            return self.entries[-1][0] if self.entries else None

    def handled(self):
        """The messages the client has handled for certain: those sent before the answer to
        the ping before the latest."""
        with self.lock:
            return self.entries[-2][1] if len(self.entries) >= 2 else 0

    def count(self):
        with self.lock:
            return len(self.entries)


def scenario(storm, seed, pings):
    """The fake server's scenario: the sample world with its wandering persons, or the storm;
    `pings` (a PingLog) answers the pings."""
    handlers = Storm(seed).handlers() if storm else SampleWorld().handlers()
    handlers[(2, PING)] = pings.answer
    return Scenario(accounts={ACCOUNT: PASSWORD}, on=handlers)


def write_settings(folder, port, engine):
    """A first start's settings, but for the server's address, the driver and the 800 x 600
    client area."""
    values = config.new_file_values()
    values.update(host="127.0.0.1", port=str(port), engine=engine, widescreen="false")
    (folder / "data" / config.FILE_NAME).write_bytes(config.render(values))


def server_ops(transcript):
    return [event["ops"] for event in transcript.of("server_frame")]


def last_frames(transcript, count=20):
    """The server's last frames, with their bytes, and anything else that happened after."""
    lines = []
    for event in transcript.events[-4 * count:]:
        if event["event"] == "server_frame":
            lines.append("server %s %s" % (event["ops"], event["data"][:400]))
        elif event["event"] == "client_frame":
            request = event.get("request", {})
            if request.get("op") != PING:
                lines.append("client %s" % request)
        elif event["event"] != "client_frame":
            lines.append(json.dumps(event))
    return "\n".join(lines[-count:])


def enter_world(client, server, pings):
    """Logs in through the login window with the sample account, plays the first avatar and
    waits until the world has come and the client pings in it."""
    enter_game(client, ACCOUNT, PASSWORD, lambda: poll(
        lambda: len(server.transcript.of("server_frame")) >= 2, 30, "avatar list"))
    poll(lambda: WORLD_ARRIVAL in server_ops(server.transcript), 30, "world")
    poll(lambda: pings.count() >= 2, 60, "the client's pings in the game")


def clock(seconds):
    return "%d:%02d" % divmod(int(seconds), 60)


class Player:
    """Walks the client's player about with keys in every direction and clicks on the field,
    from a seed, while watching that the client keeps running, shows no box and keeps its
    connection. Notes the client's frame counts (from the frames it waits for after each input)
    and the server messages it handled."""

    def __init__(self, client, server, pings, seed=1):
        self.client, self.server, self.pings = client, server, pings
        self.rng = random.Random(seed)
        self.window = client.wait_window()
        self.area = client.probe.client_area(self.window.hwnd)
        self.keys = self.clicks = 0
        self.frames = []           # (time, frame count)
        self.next_check = 0
        self.longest_wait = 0.0
        self.directions = []

    def input(self):
        if self.rng.random() < CLICK_SHARE:
            x, y, width, height = FIELD
            self.client.session.xdotool(
                "mousemove", self.area.x + x + self.rng.randrange(width),
                self.area.y + y + self.rng.randrange(height), "click", 1)
            self.clicks += 1
        else:
            # Without a window manager the keyboard goes to the focused X window.
            if not self.directions:  # every direction in turn, in an order from the seed
                self.directions = self.rng.sample(DIRECTION_KEYS, len(DIRECTION_KEYS))
            self.client.session.xdotool("windowfocus", self.window.x_window,
                                        "key", self.directions.pop())
            self.keys += 1

    def check(self):
        """Raises Lost when the client has ended or crashed, shows a box or lost its
        connection."""
        output = self.client.output()
        crash = next((line for line in output.splitlines()
                      if any(mark in line for mark in CRASH_MARKS)), None)
        if not self.client.running():
            raise Lost("the client ended with exit code %d%s" % (
                self.client.process.returncode, ": " + crash if crash else ""))
        if crash:
            raise Lost("the client crashed: " + crash)
        try:
            boxes = self.client.boxes()
        except (RuntimeError, subprocess.TimeoutExpired):
            boxes = []  # Wine could not start the probe in time: a box stays for the next look
        if boxes:
            raise Lost('the client shows the box "%s": %s' % (boxes[0].title, boxes[0].text))
        closed = self.server.transcript.of("closed")
        if closed:
            raise Lost("the connection was closed by the %s" % closed[0]["by"])
        last = self.pings.last()
        if last is None or time.monotonic() - last > PING_SILENCE:
            raise Lost("no ping from the client for %d s" % PING_SILENCE)

    def frame_count(self):
        """The client's frame count once it has drawn a few more frames. A window that stops
        answering for a while (a loaded machine) is asked again, until HANG_LIMIT seconds
        without a frame make it Lost; notes the longest wait."""
        asked = time.monotonic()
        while True:
            try:
                count = self.client.probe.sync(self.window.hwnd, FRAMES_PER_INPUT)
                break
            except (RuntimeError, subprocess.TimeoutExpired) as error:
                self.check()
                if time.monotonic() - asked > HANG_LIMIT:
                    raise Lost("the client drew no frame for %d s (its last ping came %.0f s "
                               "ago): %s" % (HANG_LIMIT, time.monotonic() - self.pings.last(),
                                             error))
        self.longest_wait = max(self.longest_wait, time.monotonic() - asked)
        return count

    def step(self):
        """One input and the frames after it; a check now and then."""
        self.input()
        count = self.frame_count()
        now = time.monotonic()
        self.frames.append((now, count))
        if now >= self.next_check:
            self.check()
            self.next_check = now + CHECK_EVERY

    def play(self, seconds, every=None, report=None):
        """Plays for `seconds`; calls report(elapsed) every `every` seconds."""
        start = time.monotonic()
        next_report = start + (every or seconds + 1)
        while time.monotonic() - start < seconds:
            self.step()
            if report and time.monotonic() >= next_report:
                report(time.monotonic() - start)
                next_report += every
        self.check()


class Meter:
    """The pace between two readings: frames and handled server messages per second."""

    def __init__(self, player):
        self.player = player
        self.mark = self.reading()

    def reading(self):
        frames = self.player.frames[-1][1] if self.player.frames else 0
        return time.monotonic(), frames, self.player.pings.handled()

    def since(self, mark=None):
        """(messages per second, frames per second) since the mark (default: the last call)."""
        then = mark or self.mark
        now = self.reading()
        if mark is None:
            self.mark = now
        seconds = max(now[0] - then[0], 1e-6)
        return (now[2] - then[2]) / seconds, (now[1] - then[1]) / seconds


def soak(folder, minutes, storm, seed, engine):
    pings = PingLog()
    server = FakeServer(scenario(storm, seed, pings), folder / "server.jsonl").start()
    client = None
    started = time.monotonic()
    try:
        write_settings(folder, server.port, engine)
        client = Client(folder, folder / "client.log")
        client.settle()  # the main screen drawn before the login button is clicked
        enter_world(client, server, pings)
        world = "the storm (seed %d)" % seed if storm else "the sample world"
        print("soak: %g min in %s with %s, the player walking about" % (
            minutes, world, engine), flush=True)
        player = Player(client, server, pings, seed)
        start_meter = Meter(player)
        minute_meter = Meter(player)

        def memory(elapsed):
            working_set, peak = client.memory()
            print("soak: %s working set %.1f MiB, peak %.1f MiB" % (
                clock(elapsed), working_set / MIB, peak / MIB), flush=True)

        def report(elapsed):
            messages, frames = minute_meter.since()
            print("soak: %s %.0f server messages handled/s, %.1f frames/s" % (
                clock(elapsed), messages, frames), flush=True)
            if next_memory[0] <= elapsed + REPORT_EVERY / 2 < minutes * 60:
                memory(elapsed)
                next_memory[0] += MEMORY_EVERY

        memory(0)
        next_memory = [MEMORY_EVERY]
        player.play(minutes * 60, REPORT_EVERY, report)
        messages, frames = start_meter.since(start_meter.mark)
        memory(minutes * 60)
        print("soak: in all %.0f server messages handled/s, %.1f frames/s, the longest wait for "
              "frames %.1f s; %d keys, %d clicks; no crash, no box, the connection held" % (
                  messages, frames, player.longest_wait, player.keys, player.clicks), flush=True)
        leave_game(client)
        client.close()
        try:
            print("soak: the client ended with exit code %d" % client.wait_exit(CLOSING_TIME),
                  flush=True)
        except TimeoutError:  # a slow client is no failed soak
            print("soak: the client was still running %d s after closing: ended" % CLOSING_TIME)
        return 0
    except (Lost, TimeoutError, RuntimeError, subprocess.TimeoutExpired) as error:
        print("soak: FAILED after %s: %s" % (clock(time.monotonic() - started), error))
        if client:
            session().screenshot(folder / "failure.png")
            print("soak: the screen then: %s" % (folder / "failure.png"))
        if client:
            print("soak: the client's output (%s), its end:\n%s" % (
                folder / "client.log", "\n".join(client.output().splitlines()[-40:])))
        print("soak: the last frames (all in %s):\n%s" % (folder / "server.jsonl",
                                                          last_frames(server.transcript)))
        return 1
    finally:
        if client:
            client.kill()
        server.stop()


def main():
    parser = argparse.ArgumentParser(prog="harness.soak")
    parser.add_argument("folder", type=Path)
    parser.add_argument("minutes", type=float, nargs="?", default=30)
    parser.add_argument("--storm", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--engine", choices=["OpenGL", "DirectX"], default="OpenGL")
    args = parser.parse_args()
    return soak(args.folder.resolve(), args.minutes, args.storm, args.seed, args.engine)


if __name__ == "__main__":
    raise SystemExit(main())
