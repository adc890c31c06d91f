"""Checks of the fake server's storm against a model client written here from the protocol: it
reads every message the storm sends, keeps the creatures it holds by the view rule (the area
24 x 20 round the player, x from -11 to +12, y from -9 to +10, on the floors sent; a creature
that steps out of it is gone), and finds every creature message naming one it holds, no creature
introduced twice and every corpse put on a tile in view; the server's own record of what the
client knows agrees with it after every round."""
import collections
import struct
import unittest

from fakeserver import sampleworld, storm
from fakeserver import worldmessages as wm
from fakeserver.server import Frame
from fakeserver.wire import Reader
from test_fakeserver_world import StreamReader, read_creature, read_item

PLAYER = 1001


class FakeSession:
    open = True


def i8(r):
    return struct.unpack('b', r.take(1))[0]


class ModelClient:
    """The creatures a client holds, by id, with their positions (the server's coordinates,
    from the player's, which the test gives at the start and after each fresh area)."""

    def __init__(self, player_position):
        self.player = player_position
        self.held = {}
        self.ops = collections.Counter()

    def in_view(self, position):
        x, y, z = position
        px, py, _ = self.player
        return (px - 11 <= x <= px + 12 and py - 9 <= y <= py + 10
                and sampleworld.CELLAR <= z <= sampleworld.UPPER_FLOOR)

    def absolute(self, offset):
        return tuple(p + d for p, d in zip(self.player, offset))

    def read(self, message, area_position):
        r = Reader(message)
        while r.remaining():
            op = r.u8()
            self.ops[op] += 1
            getattr(self, 'op%d' % op)(r, area_position)

    def tiles(self, r, rectangles, up, down):
        floors = wm.floor_order(0 + 128, up, down)
        for (x, y, z), (_, creatures) in StreamReader(r).read(rectangles, floors).items():
            for creature in creatures:
                assert creature['id'] not in self.held, 'introduced twice: %d' % creature['id']
                self.held[creature['id']] = self.absolute((x, y, z - 128))

    def op48(self, r, area_position):
        tag = r.u32()
        if tag:
            r.u8()
        _, up, down, _ = r.u8(), r.u8(), r.u8(), r.u16()
        self.player, self.held = area_position, {}
        self.tiles(r, [wm.area_rectangle(0, 0)], up, down)

    def transition(self, r, direction, dz):
        _, up, down, _ = r.u8(), r.u8(), r.u8(), r.u16()
        dx, dy = wm.DELTAS[direction]
        x, y, z = self.player
        self.player = self.held[PLAYER] = (x + dx, y + dy, z + dz)
        self.held = {i: p for i, p in self.held.items() if self.in_view(p)}
        self.tiles(r, wm.strips(direction, 0, 0), up, down)

    def op56(self, r, _):
        self.transition(r, r.u8(), 0)

    def op58(self, r, _):
        r.u16()
        self.transition(r, r.u8() & 0x7F, 0)

    def op112(self, r, _):
        self.transition(r, wm.NORTH_WEST, 1)

    def op113(self, r, _):
        self.transition(r, wm.SOUTH_EAST, -1)

    def op96(self, r, _):
        position = self.absolute((i8(r), i8(r), i8(r)))
        creature = read_creature(r)
        assert creature['id'] not in self.held, 'introduced twice: %d' % creature['id']
        assert self.in_view(position), 'appears out of view: %s' % (position,)
        self.held[creature['id']] = position

    def op98(self, r, _):
        self.held.pop(r.u32(), None)

    def named(self, r):
        creature_id = r.u32()
        assert creature_id in self.held, 'unknown creature %d' % creature_id
        return creature_id

    def step(self, creature_id, direction):
        x, y, z = self.held[creature_id]
        if direction == storm.STEP_UP:
            position = (x - 1, y - 1, z + 1)
        elif direction == storm.STEP_DOWN:
            position = (x + 1, y + 1, z - 1)
        else:
            dx, dy = wm.DELTAS[direction]
            position = (x + dx, y + dy, z)
        if self.in_view(position):
            self.held[creature_id] = position
        else:
            del self.held[creature_id]

    def op104(self, r, _):
        creature_id = self.named(r)
        self.step(creature_id, r.u8())

    def op107(self, r, _):
        creature_id = self.named(r)
        r.u16()
        self.step(creature_id, r.u8() & 0x7F)

    def op100(self, r, _):
        self.named(r), r.u8()

    def op106(self, r, _):
        self.named(r), r.u8(), r.u8(), r.u16()

    def op64(self, r, _):
        position = self.absolute((i8(r), i8(r), i8(r)))
        index, shape = r.u8(), read_item(r, r.u8())[0]
        assert self.in_view(position) and shape == storm.CORPSE
        assert index == len(sampleworld.tile_shapes(*position))

    def op65(self, r, _):
        position = self.absolute((i8(r), i8(r), i8(r)))
        assert self.in_view(position)
        r.u8()

    def op160(self, r, _):
        pass


def storm_session(seed):
    world = storm.StormSession(FakeSession(), PLAYER, 'Aria', seed)
    return world


class StormTest(unittest.TestCase):
    ROUNDS = 3000

    def play(self, seed, walk_every=3):
        """Rounds of the storm with a walk of the player between some; yields the world and the
        messages of each round."""
        world = storm_session(seed)
        *_, area = [m for frame in world.entry() for m in frame.messages]
        yield world, [area]
        for number in range(self.ROUNDS):
            messages = world.storm_round()
            if number % walk_every == 0:
                messages += [m for frame in world.walk(world.rng.randrange(8))
                             for m in frame.messages]
            yield world, messages

    def test_every_creature_message_names_a_creature_the_client_holds(self):
        for seed in (1, 2, 3):
            with self.subTest(seed=seed):
                client = ModelClient(sampleworld.START)
                for number, (world, messages) in enumerate(self.play(seed)):
                    for message in messages:
                        client.read(message, world.player.position)
                    self.assertEqual(set(client.held), world.known, 'round %d' % number)
                    self.assertEqual(client.player, world.player.position)
                    for creature_id, position in client.held.items():
                        self.assertEqual(world.creatures[creature_id].position, position)

    def test_the_storm_has_every_kind_of_event(self):
        client = ModelClient(sampleworld.START)
        steps = collections.Counter()
        for world, messages in self.play(1):
            for message in messages:
                client.read(message, world.player.position)
                if message[0] == 104:
                    steps[message[5]] += 1
        for op in (48, 56, 58, 64, 65, 96, 98, 100, 104, 106, 107, 112, 113):
            self.assertGreater(client.ops[op], 0, 'op %d' % op)
        self.assertGreater(client.ops[96], self.ROUNDS / 10)
        self.assertGreater(client.ops[98], self.ROUNDS / 10)
        self.assertGreater(steps[storm.STEP_UP] + steps[storm.STEP_DOWN], 0)
        self.assertGreater(len(world.creatures), 30)

    def test_the_same_seed_plays_the_same_storm(self):
        def messages(seed):
            return [m for _, round_messages in self.play(seed) for m in round_messages][:2000]
        self.assertEqual(messages(5), messages(5))
        self.assertNotEqual(messages(5), messages(6))

    def test_pings_are_answered(self):
        handlers = storm.Storm().handlers()
        answer = handlers[(2, storm.PING)](None, {'op': storm.PING})
        self.assertEqual([frame.messages for frame in answer if isinstance(frame, Frame)],
                         [[bytes([storm.PING])]])
        self.assertIn((2, 32), handlers)


if __name__ == '__main__':
    unittest.main()
