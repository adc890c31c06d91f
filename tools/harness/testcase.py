"""A unittest base class for end-to-end tests: a time limit per test, and clients and run
folders that are always stopped and removed, whatever the test's outcome."""
import math
import signal
import unittest

from harness.client import RunFolder, session
from harness.commands import TimeLimit, poll


class ClientTestCase(unittest.TestCase):
    """Each test ends with TimeoutError once its TimeLimit of time_limit seconds (on a free
    machine) is over; its cleanups still run. The test's waits have limits of their own."""

    time_limit = 60

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        session()  # the screen and the Wine session start outside any test's time limit

    def setUp(self):
        self._limit = TimeLimit(self.time_limit)
        signal.signal(signal.SIGALRM, self._out_of_time)
        signal.alarm(self.time_limit)
        self.addCleanup(signal.alarm, 0)

    def _out_of_time(self, signum, frame):
        # The alarm comes when the limit would be over on a free machine, and again as long as
        # the load has stretched it.
        left = self._limit.left()
        if left > 0:
            signal.alarm(math.ceil(left))
            return
        raise TimeoutError(f"{self.id()} exceeded its time limit of {self._limit}")

    def wait(self, server, predicate, what, timeout=30):
        """Waits until predicate(transcript) holds for the fake server's transcript; fails,
        naming what was awaited and showing the exchange, when it does not within the time
        limit."""
        try:
            poll(lambda: predicate(server.transcript), timeout, what, interval=0.01)
        except TimeoutError as timeout_error:
            self.fail("%s; messages: %s" % (timeout_error, self.transcript_summary(server)))

    @staticmethod
    def transcript_summary(server):
        """What a failed wait shows of the fake server's transcript: all of it."""
        return server.transcript.events

    def run_folder(self):
        """A fresh run folder with the sample data, removed after the test."""
        folder = RunFolder()
        self.addCleanup(folder.cleanup)
        return folder

    def start_client(self, folder):
        """Starts the client in the folder; it is killed after the test if still running."""
        client = folder.start_client()
        self.addCleanup(client.kill)
        return client
