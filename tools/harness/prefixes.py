"""The Wine prefix a test's clients run in, held by the test alone while it runs.

The test command makes a pool of prefixes before the tests (VELTOR_WINE_POOL: a folder of ready
prefixes, one per test that runs at a time), so that tests run side by side, each with its own
prefix and wineserver. A test claims a free one with a lock beside it, which the system releases
when the test's process ends, however it ends. Without a pool, the tests share the one prefix of
the checkout (or WINEPREFIX), and its lock makes them take turns."""
import fcntl
import os
import time
from pathlib import Path

# The file scripts/wine-env.sh writes into a prefix once it is made.
READY_MARK = ".veltor-ready-2"
# How long a test waits for a prefix while all are held, and how often it looks (seconds).
CLAIM_TIMEOUT, CLAIM_PAUSE = 600, 0.2


def pool_prefixes(pool):
    """The ready prefixes of the pool folder, or [] when there is none."""
    folder = Path(pool) if pool else None
    if not folder or not folder.is_dir():
        return []
    return sorted(path for path in folder.iterdir() if (path / READY_MARK).exists())


class ClaimedPrefix:
    """A prefix this process holds until release(); `pooled` tells that no one else uses it,
    so that its wineserver is this test's own."""

    def __init__(self, path, lock, pooled):
        self.path = path
        self.pooled = pooled
        self._lock = lock

    def release(self):
        if self._lock is not None:
            os.close(self._lock)
            self._lock = None


def _try_lock(prefix):
    lock = os.open(f"{prefix}.claim", os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o644)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        os.close(lock)
        return None
    return lock


def claim_prefix(pool, fallback, timeout=CLAIM_TIMEOUT):
    """Claims a free prefix of the pool, or the fallback prefix when the pool has none ready;
    waits while every one is held."""
    candidates = pool_prefixes(pool)
    pooled = bool(candidates)
    if not pooled:
        candidates = [Path(fallback)]
        candidates[0].parent.mkdir(parents=True, exist_ok=True)
    deadline = time.monotonic() + timeout
    while True:
        for prefix in candidates:
            lock = _try_lock(prefix)
            if lock is not None:
                return ClaimedPrefix(prefix, lock, pooled)
        if time.monotonic() >= deadline:
            raise TimeoutError(f"no free Wine prefix among {candidates} within {timeout} s")
        time.sleep(CLAIM_PAUSE)
