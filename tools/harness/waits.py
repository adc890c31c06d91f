"""Waiting on what the client does rather than for a while: a picture that changes, and, where the
client's own clock is what a test looks at, that time."""
import time

from harness.commands import poll

# Pictures are taken this often while waiting for one to change.
PICTURE_INTERVAL = 0.05
# Windows makes a second press on the same place within its double-click time (0.5 s) a double
# click, which a button does not take as a press: clicks meant one by one on one place are at
# least this far apart (seconds).
BETWEEN_SINGLE_CLICKS = 0.6


def wait_client_time(seconds):
    """Lets `seconds` of the client's own timing pass (how long something it shows lasts, a
    step's slide): never a wait for the client to catch up with input, which Client.settle()
    and the waits below are."""
    time.sleep(seconds)


def wait_picture(take, accepted, timeout, what):
    """Takes pictures with take() until accepted(picture) holds and returns that picture; raises
    TimeoutError naming what was awaited when none did within the timeout."""
    taken = []

    def accept():
        taken[:] = [take()]
        return accepted(taken[0])
    poll(accept, timeout, what, PICTURE_INTERVAL)
    return taken[0]

