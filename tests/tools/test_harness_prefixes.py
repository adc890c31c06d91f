"""The end-to-end harness's claim of a Wine prefix: a free ready prefix of the pool, held until
released or until the holder's process ends; the fallback prefix, taken in turns, without a
pool."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from harness.prefixes import READY_MARK, claim_prefix

HOLD_UNTIL_STDIN_CLOSES = """
import sys
from harness.prefixes import claim_prefix
claimed = claim_prefix(sys.argv[1], sys.argv[2])
print(claimed.path, flush=True)
sys.stdin.read()
"""


class PrefixClaimTest(unittest.TestCase):
    def setUp(self):
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.folder = Path(temp.name)
        self.pool = self.folder / "pool"
        self.fallback = self.folder / "own"

    def make_pool(self, ready, unready=()):
        for name in [*ready, *unready]:
            (self.pool / name).mkdir(parents=True)
        for name in ready:
            (self.pool / name / READY_MARK).touch()

    def claim(self, timeout=5):
        claimed = claim_prefix(self.pool, self.fallback, timeout)
        self.addCleanup(claimed.release)
        return claimed

    def test_each_claim_gets_a_ready_prefix_no_one_holds(self):
        self.make_pool(ready=["1", "2"], unready=["3"])
        first, second = self.claim(), self.claim()
        self.assertEqual({first.path, second.path}, {self.pool / "1", self.pool / "2"})
        self.assertTrue(first.pooled and second.pooled)
        with self.assertRaises(TimeoutError):
            self.claim(timeout=0.3)
        first.release()
        self.assertEqual(self.claim().path, first.path)

    def test_a_prefix_is_free_again_once_its_holder_ends(self):
        self.make_pool(ready=["1"])
        holder = subprocess.Popen([sys.executable, "-c", HOLD_UNTIL_STDIN_CLOSES, str(self.pool),
                                   str(self.fallback)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.wait)
        self.assertEqual(holder.stdout.readline().strip(), str(self.pool / "1"))
        with self.assertRaises(TimeoutError):
            self.claim(timeout=0.3)
        holder.kill()
        holder.wait()
        holder.stdin.close()
        holder.stdout.close()
        self.assertEqual(self.claim().path, self.pool / "1")

    def test_without_a_ready_pool_the_fallback_is_taken_in_turns(self):
        for pool in ([], ["1"]):
            with self.subTest(unready=pool):
                self.make_pool(ready=[], unready=pool)
                claimed = self.claim()
                self.assertEqual((claimed.path, claimed.pooled), (self.fallback, False))
                with self.assertRaises(TimeoutError):
                    self.claim(timeout=0.3)
                claimed.release()


if __name__ == "__main__":
    unittest.main()
