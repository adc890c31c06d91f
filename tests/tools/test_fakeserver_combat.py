"""Checks of the sample world's fights and casts, message by message, in the bytes the protocol
gives them: each cast is answered with the ability's cooldown (op 217) and the end of the cast
(op 215), the end of a cooldown is told, and the sparring partner takes blows (op 106), answers
them (ops 20 and 194), dies (ops 98 and 64, experience op 22) and comes back (ops 65 and 96)."""
import struct
import unittest

from fakeserver import samplegame as game
from fakeserver import social
from test_fakeserver_samplegame import PLAYER, request
from test_fakeserver_world import read_area

PARTNER = 2000
PARTNER_ID = struct.pack('<I', PARTNER)
PLAYER_ID = struct.pack('<I', PLAYER)
WREN = 2102
# The partner stands at (16, 12) on the ground floor; beside it, south-west, and far from it.
BESIDE_PARTNER, AWAY_FROM_PARTNER = (15, 13, 7), (15, 15, 7)
OUT_OF_SIGHT = (38, 28, 7)
# The partner's tile holds grass: its body goes on top, at stack index 1, one tile east and one
# north of the player beside it.
BODY = bytes([1, 0xFF, 0, 1])
# Shapes: the fireball's burst, Swift Step's puff, the body.
SPARKLE, PUFF, CORPSE = 300, 301, 160


def u16(value):
    return struct.pack('<H', value)


def cast_state(ability, state):
    """Op 215: u16 ability id, u8 state."""
    return bytes([215]) + u16(ability) + bytes([state])


def cooldown(ability, flags, tenths):
    """Op 217 as a cast starts a cooldown: the whole of it is left, in units of 10 ms."""
    return bytes([217]) + u16(ability) + bytes([flags]) + u16(tenths) + u16(tenths)


class Clock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class Strongest:
    """Every blow and burst as strong as it may be."""

    @staticmethod
    def randint(low, high):
        return high


class CombatTest(unittest.TestCase):

    def world(self, at=BESIDE_PARTNER):
        clock = Clock()
        world = game.GameSession(None, PLAYER, 'Aria', clock=clock)
        world.player.position = at
        world.entry()
        world.fight_rng = Strongest()
        return world, clock

    def answer(self, world, request_type, **fields):
        frames = world.answer(request(request_type, **fields))
        return frames[0].messages if frames else []

    def test_each_cast_starts_its_cooldown_and_ends_the_cast(self):
        # Healing Light (slot 0, 12 s, on oneself), Fireball (slot 1, 2.5 s, at a creature: 65
        # burns the partner's 150 hit points to 85, health 113 of 200, in fire's colour 8),
        # Swift Step (slot 2, 30 s, at a tile).
        healed = bytes([19]) + u16(150) + u16(0)
        cases = [
            ('Healing Light', 'cast_self', dict(spell=1), BESIDE_PARTNER,
             [cooldown(2, 0x01, 1200), healed, cast_state(2, 1)]),
            ('Fireball at the partner', 'cast_creature', dict(spell=2, creature=PARTNER),
             AWAY_FROM_PARTNER,
             [cooldown(1, 0x02, 250),
              bytes([75]) + PARTNER_ID + bytes([0, 0]) + u16(SPARKLE),
              bytes([106]) + PARTNER_ID + bytes([113, 8]) + u16(65),
              cast_state(1, 1)]),
            ('Fireball at Wren', 'cast_creature', dict(spell=2, creature=WREN), (17, 18, 7),
             [cooldown(1, 0x02, 250), bytes([75]) + struct.pack('<I', WREN) + bytes([0, 0])
              + u16(SPARKLE), cast_state(1, 1)]),
            ('Fireball out of sight', 'cast_creature', dict(spell=2, creature=PARTNER),
             OUT_OF_SIGHT, [bytes([95, 24]), cast_state(1, 2)]),
            ('Swift Step at a tile', 'cast_tile', dict(spell=3, dx=2, dy=0xFF, dz=0),
             BESIDE_PARTNER,
             [cooldown(3, 0x04, 3000), bytes([72, 2, 0xFF, 0]) + u16(PUFF), cast_state(3, 1)]),
            ('Fireball at oneself', 'cast_self', dict(spell=2), BESIDE_PARTNER,
             [cast_state(1, 2)]),
            ('an empty slot', 'cast_self', dict(spell=9), BESIDE_PARTNER, []),
            ('an armed cast', 'cast_armed', dict(spell=1), BESIDE_PARTNER, [cast_state(2, 2)]),
        ]
        for name, kind, fields, at, answer in cases:
            with self.subTest(name):
                world, _ = self.world(at)
                self.assertEqual(self.answer(world, kind, **fields), answer)

    def test_a_cooldown_runs_out_and_is_told(self):
        world, clock = self.world()
        self.assertEqual(self.answer(world, 'cast_creature', spell=2, creature=PARTNER)[-1],
                         cast_state(1, 1))
        clock.now += 2.49
        self.assertEqual(world.tick(), [])
        self.assertEqual(self.answer(world, 'cast_creature', spell=2, creature=PARTNER),
                         [cast_state(1, 2)], "cast again while it cools down")
        clock.now += 0.01
        self.assertEqual(world.tick(), [cast_state(1, 0)])
        self.assertEqual(world.tick(), [])
        self.assertEqual(self.answer(world, 'cast_creature', spell=2, creature=PARTNER)[0],
                         cooldown(1, 0x02, 250))

    def test_the_partner_fights_dies_and_comes_back(self):
        world, clock = self.world()
        self.assertEqual(self.answer(world, 'target', mode=0, creature=PARTNER), [])
        # Each round the player's blow of 16 and the partner's answer of 6 (a blow with no
        # word, colour 5), shown over the player.
        health = 150
        for _ in range(9):
            health -= 16
            self.assertEqual(world.tick(), [
                bytes([106]) + PARTNER_ID + bytes([health * 200 // 150, 2]) + u16(16),
                bytes([20]) + PARTNER_ID + bytes([5]) + u16(6),
                bytes([194]) + PLAYER_ID + bytes([2]) + u16(6)])
            self.assertEqual(world.tick(), [], "a round a second")
            clock.now += 1
        # The tenth blow: health 0, the partner leaves, its body lies on its tile and the
        # player gains 40 experience, 40 % of the way to level 2 (40000 as a varint).
        self.assertEqual(world.tick(), [
            bytes([106]) + PARTNER_ID + bytes([0, 2]) + u16(16),
            bytes([98]) + PARTNER_ID,
            bytes([64]) + BODY + u16(CORPSE),
            bytes([22]) + u16(40) + bytes([0xC0, 0xB8, 0x02])])
        clock.now += 5
        self.assertEqual(world.tick(), [], "no more rounds")
        body = read_area(world.entry()[0].messages[3])[-1][(1, -1, 0)]
        self.assertEqual(body, ([(100, 1, 0), (CORPSE, 1, 0)], []), "the body in a fresh area")
        clock.now += 5
        record = (PARTNER_ID + u16(200) + struct.pack('<I', 0x530A472C) + bytes([200])
                  + u16(220) + bytes([0, 16]) + b'Sparring Partner' + bytes([255]))
        self.assertEqual(world.tick(), [bytes([65]) + BODY, bytes([96, 1, 0xFF, 0]) + record])

    def test_the_partner_answers_only_a_player_beside_it_and_above_the_floor(self):
        world, clock = self.world(AWAY_FROM_PARTNER)
        self.answer(world, 'target', mode=0, creature=PARTNER)
        self.assertEqual(world.tick(), [], "three tiles away")
        world.player.position = BESIDE_PARTNER
        world.hit_points = 40
        clock.now += 1
        self.assertEqual(world.tick(), [bytes([106]) + PARTNER_ID + bytes([178, 2]) + u16(16)])
        self.answer(world, 'target', mode=0, creature=0)
        clock.now += 1
        self.assertEqual(world.tick(), [], "the player stopped")

    def test_in_a_party_the_players_health_goes_to_its_party_record(self):
        """The party's record of the player starts with its health (200 whole) and follows each
        blow and each heal with op 185: id, health, mana."""
        world, clock = self.world()
        world.hit_points = 117
        members = [(WREN, 200, 200, 'Wren'), (PLAYER, 117 * 200 // 150, 200, 'Aria')]
        self.assertEqual(self.answer(world, 'party_accept', creature=WREN),
                         [social.party_started(members)])
        self.answer(world, 'target', mode=0, creature=PARTNER)
        self.assertEqual(world.tick()[-1], bytes([185]) + PLAYER_ID + bytes([111 * 200 // 150, 200]))
        self.assertEqual(self.answer(world, 'cast_self', spell=1)[-2],
                         bytes([185]) + PLAYER_ID + bytes([200, 200]))

    def test_no_one_else_is_fought(self):
        world, _ = self.world()
        self.assertEqual(self.answer(world, 'target', mode=0, creature=WREN),
                         [bytes([161, 2]) + struct.pack('<I', WREN)])
        self.assertIsNone(world.target)

    def test_a_third_win_reaches_level_two(self):
        world, clock = self.world()
        world.experience, world.partner_hit_points = 80, 10
        self.answer(world, 'target', mode=0, creature=PARTNER)
        messages = world.tick()
        # 120 of the 300 of level 2, which starts at 100: 10 % of the way (10000).
        self.assertEqual(messages[3], bytes([22]) + u16(40) + bytes([0x90, 0x4E]))
        status = messages[4]
        self.assertEqual(status[:19], bytes([18]) + u16(150) + u16(0) + u16(220) + u16(2)
                         + struct.pack('<II', 120, 300) + bytes([0x90, 0x4E]))
        self.assertEqual(messages[5], bytes([95, 80]))
        self.assertEqual(len(messages), 6)

    def test_a_potion_used_on_oneself_is_drunk(self):
        world, _ = self.world()
        world.hit_points = 100
        # The belt's three potions (stackable, several palettes) become two; 20 hit points.
        self.assertEqual(self.answer(world, 'use_slot_item_on_creature', container=0, slot=12,
                                     creature=PLAYER, shape=132)[:3],
                         [bytes([87, 0, 12]) + u16(132) + bytes([2, 0, 0, 0, 0]),
                          bytes([19]) + u16(120) + u16(0),
                          bytes([194]) + PLAYER_ID + bytes([3]) + u16(20)])
        self.assertEqual(self.answer(world, 'use_slot_item_on_creature', container=0, slot=12,
                                     creature=WREN, shape=132), [])


if __name__ == '__main__':
    unittest.main()
