"""The Wine session the client runs in, and winprobe, the tool that sees its windows."""
import collections
import os
import select
import subprocess
import threading
import time

from harness.commands import die_with_parent, run, slowness

# How long a wineserver this session starts outlives the last Wine program (seconds).
SERVER_LINGER = 10
# Starts of the probe before a session gives up: on a loaded machine Wine now and then fails to
# start a program.
START_TRIES = 3
# How long the probe may take to answer on a free machine (seconds; stretched by the load): sync
# waits up to 30 s for frames itself.
ANSWER_WITHIN = 45

WM_CLOSE = 0x0010
WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020

# A top-level window as winprobe lists it; text is a message box's text ("" otherwise).
Window = collections.namedtuple(
    "Window", "hwnd process_id x_window visible class_name title text")
MESSAGE_BOX_CLASS = "#32770"

# Screen position and size of a window's client area, and whether it is minimised.
ClientArea = collections.namedtuple("ClientArea", "x y width height iconic")

# A frame the client ran, by its count, and readings of the clock (milliseconds since 1970) that
# tell when it ended, where the client read its frame clock for the next frame: `earliest`, when
# the window was asked and answered an earlier count, so had not begun the frame (None when
# unknown); `asked`, when it was asked and answered this count; `latest`, when that answer came.
FrameEnd = collections.namedtuple("FrameEnd", "count earliest asked latest")


def default_prefix(root):
    """The prefix of the checkout, or WINEPREFIX (as scripts/wine-env.sh chooses it)."""
    win64 = os.environ.get("WINEARCH", "win32") == "win64"
    return os.environ.get("WINEPREFIX") or str(root / (".wine64" if win64 else ".wine"))


def wine_environment(display, prefix):
    """The environment of every Wine program of a test run (as scripts/wine-env.sh sets it)."""
    env = dict(os.environ)
    # scripts/wine-env.sh chooses the architecture and the `wine` on PATH.
    env.setdefault("WINEARCH", "win32")
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    env["WINEPREFIX"] = str(prefix)
    env["DISPLAY"] = display
    return env


def prepare_session(root, env, own_server):
    """Creates the Wine prefix when needed and makes sure a wineserver is running, started
    outside any test's output pipes. A wineserver that is already running on a shared prefix (the
    test command keeps one) is used as it is; one started here ends by itself after the last
    program. A prefix of the test's own starts with a server of its own: whatever a test that
    was killed left running there is ended first."""
    if own_server:
        end_wine(env)
    run(["bash", "-c", 'source "$0/scripts/wine-env.sh" && veltor_wine_prefix', str(root)],
        env, timeout=180, capture=False)
    # Exits at once with status 2 when a server of this prefix is already running.
    run(["wineserver", f"-p{SERVER_LINGER}"], env, timeout=30, check=False, capture=False)
    run(["wine", "cmd", "/c", "exit"], env, timeout=120, check=False, capture=False)


def end_wine(env):
    """Ends the wineserver of env's prefix and every program it serves."""
    run(["wineserver", "-k"], env, timeout=30, check=False, capture=False)


def _unescape(field):
    # winprobe escapes backslash, tab, CR and LF so that every window is one line.
    replacements = {"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}
    text, index = [], 0
    while index < len(field):
        if field[index] == "\\" and index + 1 < len(field):
            text.append(replacements.get(field[index + 1], field[index + 1]))
            index += 2
        else:
            text.append(field[index])
            index += 1
    return "".join(text)


def parse_window(line):
    """A line of winprobe's window list."""
    fields = [_unescape(field) for field in line.split("\t")]
    hwnd, process_id, x_window, visible = fields[:4]
    return Window(int(hwnd, 16), int(process_id), int(x_window, 16), visible == "1", *fields[4:])


class WinProbe:
    """Runs tools/winprobe (a Windows console program) in the session's Wine prefix: one probe
    process, started by start() before any client, answers every question of the session, so
    that a question costs no start of a Wine program. It also keeps the session's desktop up:
    Wine starts its desktop process as a child of the first program that needs it, and that
    process outlives its starter's windows by about two seconds: held by the probe, it lies in
    no client's process group."""

    def __init__(self, exe, env):
        self.exe = str(exe)
        self.env = env
        self._server = None
        self._pending = b""
        self._lock = threading.Lock()

    def start(self, timeout=60, tries=START_TRIES):
        """Starts the probe and returns once it holds the desktop; a probe that Wine fails to
        start is started again."""
        for attempt in range(tries):
            self._server = subprocess.Popen(
                ["wine", self.exe, "serve"], env=self.env, stdin=subprocess.PIPE,
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
                preexec_fn=die_with_parent)
            self._pending = b""
            deadline = time.monotonic() + timeout * slowness()
            try:
                # Anything Wine itself says first is not the probe's.
                while self._read_line(deadline - time.monotonic()) != "held":
                    pass
                return
            except (RuntimeError, subprocess.TimeoutExpired):
                self.stop()
                if attempt == tries - 1:
                    raise

    def stop(self):
        if self._server:
            self._server.kill()
            self._server.wait(timeout=10)
            self._server = None

    def _read_line(self, timeout):
        """The probe's next line of output, waiting at most `timeout` seconds for it."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self._pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise subprocess.TimeoutExpired(self.exe, timeout)
            ready, _, _ = select.select([self._server.stdout], [], [], left)
            if ready:
                chunk = os.read(self._server.stdout.fileno(), 65536)
                if not chunk:
                    raise RuntimeError(f"winprobe ended (exit code {self._server.poll()})")
                self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        return line.decode("latin-1").rstrip("\r")

    def _run(self, *args):
        """The probe's answer to a command: its output lines. A probe that does not answer in
        time, or has ended, is stopped; the next question starts another."""
        with self._lock:
            if self._server is None or self._server.poll() is not None:
                self.start()
            lines = []
            try:
                self._server.stdin.write(("\t".join(map(str, args)) + "\n").encode("latin-1"))
                self._server.stdin.flush()
                within = ANSWER_WITHIN * slowness()
                while not (answer := self._read_line(within)).startswith("done "):
                    lines.append(answer)
            except BrokenPipeError as error:
                self.stop()
                raise RuntimeError("winprobe ended") from error
            except (RuntimeError, subprocess.TimeoutExpired):
                self.stop()
                raise
        if answer != "done 0":
            raise RuntimeError(f"winprobe {args[0]} failed ({answer[5:]}) {' '.join(lines)}")
        return "\n".join(lines) + "\n" if lines else ""

    def windows(self):
        """Every top-level window of the session, topmost first."""
        return [parse_window(line) for line in self._run("list").splitlines() if line]

    def client_area(self, hwnd):
        x, y, width, height, iconic = map(int, self._run("info", hex(hwnd)).split())
        return ClientArea(x, y, width, height, iconic == 1)

    def post(self, hwnd, message, wparam=0, lparam=0):
        self._run("post", hex(hwnd), hex(message), hex(wparam), hex(lparam))

    def sync(self, hwnd, frames=2):
        """Waits until the client's window has drawn `frames` more frames, so that what was sent
        to it before has been handled and drawn; returns its frame count."""
        return int(self._run("sync", hex(hwnd), str(frames)))

    def frame_after(self, hwnd, count):
        """Waits until the client's window has run a frame after frame `count`; returns that
        frame's FrameEnd."""
        count, earliest, asked, latest = map(
            int, self._run("frame-after", hex(hwnd), str(count)).split())
        return FrameEnd(count, earliest or None, asked, latest)

    def memory(self, hwnd):
        """The working set and the peak working set of the window's process, in bytes."""
        working_set, peak = map(int, self._run("memory", hex(hwnd)).split())
        return working_set, peak

    def close(self, hwnd):
        """Posts WM_CLOSE to the window and waits until its thread takes it; returns when the
        request was posted and when it was taken, in seconds since 1970 (as time.time())."""
        posted, taken = self._run("close", hex(hwnd)).split()
        return int(posted) / 1000, int(taken) / 1000

    def press_ok(self, hwnd):
        """Presses the OK button of a message box."""
        self._run("press-ok", hex(hwnd))


def start_program(exe, folder, env, log):
    """Starts a Windows program under Wine in folder, its output going to the open file log.
    It leads a process group of its own, so stopping it touches nothing else."""
    return subprocess.Popen(["wine", str(exe)], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                            preexec_fn=die_with_parent)
