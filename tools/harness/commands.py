"""Running helper programs and waiting for conditions, always with a time limit. The limits are
stated for a machine with a processor free for each program that wants one; on a busier machine
they stretch with its load (`TimeLimit`), so that a slow machine makes a test slower, not fail."""
import ctypes
import os
import signal
import subprocess
import tempfile
import time

_PR_SET_PDEATHSIG = 1
# The most a time limit stretches: on a machine busier than this a wait that still fails has
# most likely waited for something that never comes.
MOST_STRETCH = 8


def slowness():
    """How many times longer than on a free machine things take here now, as the run queue
    tells: the programs running or waiting for a processor (the last minute's mean) per
    processor this process may use; 1 at the least, MOST_STRETCH at the most."""
    load = os.getloadavg()[0] / len(os.sched_getaffinity(0))
    return min(max(load, 1.0), MOST_STRETCH)


class TimeLimit:
    """A time limit of `seconds` on a free machine, stretched by the greatest slowness() seen
    since it was set (a limit that has been stretched does not shrink again when the load
    drops)."""

    def __init__(self, seconds):
        self.seconds = seconds
        self.start = time.monotonic()
        self.stretch = slowness()

    def left(self):
        """The seconds left, as the load now stretches the limit; 0 or less once it is over."""
        self.stretch = max(self.stretch, slowness())
        return self.start + self.seconds * self.stretch - time.monotonic()

    def __str__(self):
        return f"{self.seconds} s" + (f" (stretched {self.stretch:.1f} times for the load)"
                                      if self.stretch > 1 else "")


def die_with_parent():
    """Child-side set-up: the child gets SIGKILL when the process that started it ends, so a test
    killed by its time limit leaves no program of its own behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def run(command, env, timeout=30, check=True, capture=True):
    """Runs a command to its end and returns its standard output as text. The output goes
    through temporary files, not pipes: a Wine program may start helpers that outlive it
    (wineserver, the desktop process) and inherit its output, and a pipe would then stay open
    until they end. With capture off the output goes nowhere. The timeout is stretched by the
    load when the command starts."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        target = (out, err) if capture else (subprocess.DEVNULL, subprocess.DEVNULL)
        result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=target[0],
                                stderr=target[1], timeout=timeout * slowness(),
                                preexec_fn=die_with_parent)
        out.seek(0)
        err.seek(0)
        output, error = out.read(), err.read()
    if check and result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed ({result.returncode}) "
                           f"{error.decode(errors='replace').strip()}")
    return output.decode("latin-1")


def poll(probe, timeout, what, interval=0.1):
    """Calls probe() until it returns something true and returns that, or raises TimeoutError
    naming what was awaited once the TimeLimit of `timeout` seconds is over."""
    limit = TimeLimit(timeout)
    while True:
        found = probe()
        if found:
            return found
        if limit.left() <= 0:
            raise TimeoutError(f"no {what} within {limit}")
        time.sleep(interval)
