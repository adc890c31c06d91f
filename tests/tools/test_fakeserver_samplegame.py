"""Checks of the sample world's answers to the client's requests: each request is written in its
wire form, decoded as the server decodes it, and answered by a session of the world; the answer
is compared with the messages the protocol wants for it."""
import struct
import unittest

from datagen import maps, sprites
from fakeserver import abilities, containers, journal, samplegame as game, social, stores
from fakeserver import sampleworld
from fakeserver import worldmessages as wm
from fakeserver.gamemessages import attach, friend_added, friend_removed
from fakeserver.requests import REQUESTS, decode, sample_shape_flags
from fakeserver.server import FakeServer, Scenario
from fakeserver.wire import Reader, Writer
from test_fakeserver import ToyClient
from test_fakeserver_world import read_area, read_item

OPCODES = {name: op for op, (name, _) in REQUESTS.items()}
COINS, POTION, ARROWS, SHIELD, KEY, SWORD = (sprites.COINS, sprites.POTION, sprites.ARROWS,
                                             sprites.SHIELD, sprites.KEY, sprites.SWORD)
PLAYER = 1001
CARRIED = 25
# The backpack as the player starts: slot 0 coins, 1 potions, 2 arrows, 3 the shield, 4 the key.
COIN_SLOT, POTION_SLOT, ARROW_SLOT, SHIELD_SLOT, KEY_SLOT = range(5)
BESIDE_MERCHANT, BESIDE_BANKER = (12, 12, 7), (12, 18, 7)
BESIDE_CHEST = (25, 10, 7)


def request(request_type, **fields):
    """The request as the server decodes it from the bytes the client sends."""
    writer = Writer()
    for key, kind in REQUESTS[OPCODES[request_type]][1]:
        if kind in ('count', 'colours'):
            if key in fields:
                writer.var15(fields[key]) if kind == 'count' else writer.u32(fields[key])
        elif kind == 'zero':
            writer.u8(0)
        elif kind == 'offset':
            writer.u8(fields[key] & 0xFF)
        elif kind == 'string':
            writer.string8(fields[key])
        else:
            getattr(writer, kind)(fields[key])
    reader = Reader(writer.bytes())
    decoded = decode(reader, OPCODES[request_type], sample_shape_flags())
    assert reader.remaining() == 0
    return decoded


class ShopOffers:
    """The things the shop buys as the client shows them: filled by the shop's opening (op 219)
    and changed by op 214, which replaces the offer at its slot (an amount of 0 removes it and
    the later ones move up; a slot past the end appends)."""

    def __init__(self, opening):
        r = Reader(opening)
        assert r.u8() == 219
        r.bytes8()
        for _ in range(r.u8()):
            read_item(r, r.u8())
            r.u16(), r.u32(), r.bytes8()
        self.offers = [self.offer(r) for _ in range(r.varint() & 0xFF)]
        assert r.remaining() == 0

    @staticmethod
    def offer(r):
        shape = read_item(r, r.u8())[0]
        amount = r.varint() & 0xFFFF
        r.varint(), r.bytes8()
        return shape, amount

    def apply(self, messages):
        for message in messages:
            r = Reader(message)
            self.assertion(r.u8() == 214, message)
            slot = r.varint() & 0xFF
            shape, amount = self.offer(r)
            self.assertion(r.remaining() == 0, message)
            if slot < len(self.offers):
                del self.offers[slot]
            if amount:
                self.offers.insert(slot, (shape, amount))

    @staticmethod
    def assertion(holds, message):
        if not holds:
            raise AssertionError('not an offer update: %s' % message.hex())


def move(source, slot, target, target_slot, shape, count=None):
    fields = dict(container=source, slot=slot, target_container=target,
                  target_slot=target_slot, shape=shape)
    if count is not None:
        fields['count'] = count
    return request('move_slot_to_slot', **fields)


class SampleGameTest(unittest.TestCase):

    def world(self, at=sampleworld.START):
        world = game.GameSession(None, PLAYER, 'Aria')
        world.player.position = at
        world.entry()
        return world

    def answer(self, world, request_type, **fields):
        """The messages of the answer to one request; one frame at most."""
        return self.messages(world, request(request_type, **fields))

    def messages(self, world, asked, purse=False):
        """The messages answering a decoded request. A change of the player's things ends
        them with its weight and coins as they are now, left out unless `purse` is asked for."""
        frames = world.answer(asked)
        self.assertLessEqual(len(frames), 1)
        messages = frames[0].messages if frames else []
        if messages and messages[-1][0] == CARRIED and not purse:
            self.assertEqual(messages.pop(), world.purse())
        return messages

    def test_entering_brings_the_belongings_the_map_and_the_windows_contents(self):
        world = game.GameSession(None, PLAYER, 'Aria')
        first, second = world.entry()
        enter, attached, _, area = first.messages
        self.assertEqual([m[0] for m in first.messages], [11, 16, 18, 48])
        self.assertEqual(attached, attach(PLAYER, {2: (sprites.BACKPACK, 1, 0), 3: (SWORD, 1, 0),
                                                   12: (POTION, 3, 0)}))
        backpack = [(COINS, 250), (POTION, 5), (ARROWS, 40), (SHIELD, 1), (KEY, 1)]
        self.assertEqual(second.messages, [
            wm.select_map(1, maps.MAP_KEYS[1], 0, 0, (1160, 1120, 7)),
            containers.container_open(1, 'backpack', backpack, 12, sprites.BACKPACK),
            # Worn: backpack 1500 g, sword 3200, three potions of 300; carried: coins of 10 g,
            # five potions, arrows of 100, shield 4000 and key 100; the coins for the shop.
            wm.carried_weight(5600 + 2500 + 1500 + 4000 + 4000 + 100, 250),
            abilities.ability_bar({0: 2, 1: 1, 2: 3}),
            # Healing Light on oneself (flag bit 0), Fireball at a creature (bit 1), Swift Step
            # at a tile (bit 2), none cooling down.
            bytes([216, 3, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 3, 0, 4, 0, 0, 0, 0]),
            journal.quest_progress([(101, 4, 0x3B9A41C7)]),
            social.friend_list([(2102, 1, 0, 'met at the pond', 'Wren'), (3001, 0, 0, '', 'Tamsin')]),
            stores.bank_balance(1250)])
        # The merchant and the banker are talked to, Wren is another player.
        tiles = read_area(area)[-1]
        people = {c['id']: (c['name'], c['flags']) for _, cs in tiles.values() for c in cs}
        self.assertEqual(people[2100], ('Odo the Merchant', 0x08))
        self.assertEqual(people[2101], ('Banker Mirel', 0x08))
        self.assertEqual(people[2102], ('Wren', 0x02))

    def test_the_people_stand_apart_on_free_ground_a_few_steps_from_the_start(self):
        others = {c.position for c in sampleworld.sample_creatures()}
        spots = [position for _, _, position, _ in game.PEOPLE]
        for position in spots:
            with self.subTest(position=position):
                self.assertTrue(sampleworld._walkable_ground(position))
                self.assertNotIn(position, others | {sampleworld.START})
                self.assertFalse(game.near(sampleworld.START, position, game.HEARING))
        merchant, banker, _ = spots
        self.assertFalse(game.near(merchant, banker, 2 * game.HEARING))

    def test_steps_are_followed_on_the_map_and_wren_invites_once_near(self):
        world = self.world((17, 18, 7))
        step = world.walk(2)[0].messages
        self.assertEqual(step[0][0], wm.STEP)
        self.assertEqual(step[1:], [wm.map_position(0, 0, (1163, 1123, 7)),
                                    social.party_invite(2102, 'Wren')])
        self.assertEqual(world.walk(6)[0].messages[1:], [wm.map_position(0, 0, (1162, 1123, 7))])
        self.assertEqual([m[0] for m in world.walk(2)[0].messages], [wm.STEP, 77])
        refused = self.world((22, 15, 7)).walk(0)[0].messages
        self.assertEqual(refused, [wm.walk_refused()])

    def test_examining_things_people_and_goods(self):
        world = self.world(BESIDE_MERCHANT)
        world.answer(request('talk', text='Hi!'))
        cases = [
            ('grass under the player', 'look_map_item', dict(dx=0, dy=0, dz=0, stack=0, shape=100),
             containers.item_description('grass')),
            ('past the top of the tile', 'look_map_item',
             dict(dx=0, dy=0, dz=0, stack=3, shape=100), containers.examine_refused()),
            ('the coins of the backpack', 'look_slot_item',
             dict(container=1, slot=COIN_SLOT, shape=COINS),
             containers.item_description('copper coins', 'A hundred make a silver coin.')),
            ('the sword worn', 'look_slot_item', dict(container=0, slot=3, shape=SWORD),
             containers.item_description('short sword', '', [(1, '12'), (5, '3.2')],
                                         [(1, '+1')], [(1, 10)])),
            ('a slot of the closed chest', 'look_slot_item', dict(container=2, slot=0, shape=ARROWS),
             containers.examine_refused()),
            ('the merchant', 'look_creature', dict(creature=2100),
             containers.item_description('Odo the Merchant',
                                         'He sells arms and potions. Say "Hi!" to him.')),
            ('a wanderer', 'look_creature', dict(creature=2001),
             containers.item_description('Brann', 'You see Brann.')),
            ('no one', 'look_creature', dict(creature=99), containers.examine_refused()),
            # The things the merchant buys that the player holds: the shield, then the key.
            ('a thing the merchant buys', 'look_shop_item', dict(shape=sprites.SHIELD, entry=0),
             containers.item_description('round shield', '', [(2, '8'), (5, '4.0')])),
            ('past them', 'look_shop_item', dict(shape=SWORD, entry=2),
             containers.examine_refused()),
        ]
        for name, kind, fields, answer in cases:
            with self.subTest(name):
                self.assertEqual(self.answer(world, kind, **fields), [answer])

    def test_the_chest_and_the_backpack_open(self):
        world = self.world(BESIDE_CHEST)
        chest = containers.container_open(2, 'chest', [(ARROWS, 25), (COINS, 40), (SWORD, 1)], 8,
                                          sprites.CHEST)
        self.assertEqual(self.answer(world, 'open_map_item', dx=1, dy=0, stack=1,
                                     shape=sprites.CHEST), [chest])
        self.assertEqual(self.answer(world, 'use_map_item', dx=1, dy=0, stack=1,
                                     shape=sprites.CHEST), [chest])
        self.assertEqual(self.answer(world, 'open_map_item', dx=0, dy=0, stack=0, shape=103),
                         [containers.open_refused()])
        self.assertEqual(self.answer(world, 'container_close', container=1), [])
        self.assertEqual(self.answer(world, 'look_slot_item', container=1, slot=0, shape=COINS),
                         [containers.examine_refused()])
        self.assertEqual(self.answer(world, 'open_slot_item', container=0, slot=2,
                                     shape=sprites.BACKPACK), [world.backpack.opened()])
        self.assertEqual(self.answer(world, 'open_slot_item', container=0, slot=3, shape=SWORD),
                         [containers.open_refused()])

    def test_moving_splitting_and_equipping(self):
        cases = [
            ('the shield worn', [move(1, SHIELD_SLOT, 0, 5, SHIELD)],
             [containers.container_remove(1, SHIELD_SLOT), containers.container_replace(0, 5, SHIELD)]),
            ('the sword taken off into the backpack', [move(0, 3, 1, POTION_SLOT, SWORD)],
             [containers.container_remove(0, 3), containers.container_insert(1, 0, [(SWORD, 1)])]),
            ('a hundred coins split off', [move(1, COIN_SLOT, 1, KEY_SLOT, COINS, 100)],
             [containers.container_replace(1, COIN_SLOT, COINS, 150),
              containers.container_insert(1, 0, [(COINS, 100)])]),
            ('all the coins onto the arrows: in front', [move(1, COIN_SLOT, 1, ARROW_SLOT, COINS, 250)],
             [containers.container_remove(1, COIN_SLOT),
              containers.container_insert(1, 0, [(COINS, 250)])]),
            ('the potions of the belt onto those of the backpack',
             [move(0, 12, 1, POTION_SLOT, POTION, 2)],
             [containers.container_replace(0, 12, POTION, 1),
              containers.container_replace(1, POTION_SLOT, POTION, 7)]),
            ('the whole stack of potions onto a later stack of them',
             [move(1, POTION_SLOT, 1, KEY_SLOT, POTION, 3), move(1, POTION_SLOT + 1, 1, 0, POTION, 2)],
             [containers.container_remove(1, POTION_SLOT + 1),
              containers.container_replace(1, 0, POTION, 5)]),
            ('onto a worn sword', [move(1, SHIELD_SLOT, 0, 3, SHIELD)],
             [containers.server_text(26)]),
            ('the backpack into itself', [move(0, 2, 1, 0, sprites.BACKPACK)],
             [containers.server_text(25)]),
            ('out of the closed chest', [move(2, 0, 1, 0, ARROWS, 25)], []),
            ('onto its own slot', [move(1, KEY_SLOT, 1, KEY_SLOT, KEY)], []),
            ('onto the ground', [request('move_slot_to_map', container=1, slot=KEY_SLOT,
                                         target_dx=1, target_dy=0, target_dz=0, shape=KEY)],
             [containers.server_text(8)]),
        ]
        for name, asked, answer in cases:
            with self.subTest(name):
                world = self.world()
                for first in asked[:-1]:
                    world.answer(first)
                self.assertEqual(self.messages(world, asked[-1]), answer)

    def test_a_full_backpack_takes_no_split_stack_but_a_whole_one(self):
        world = self.world()
        world.backpack.items += [[KEY, 1]] * 7
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=1, slot=COIN_SLOT,
                                     target_container=1, target_slot=KEY_SLOT, shape=COINS,
                                     count=10), [containers.server_text(25)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=1, slot=COIN_SLOT,
                                     target_container=1, target_slot=KEY_SLOT, shape=COINS,
                                     count=250)[1], containers.container_insert(1, 0, [(COINS, 250)]))

    def test_a_drunk_potion_heals(self):
        world = self.world()
        world.hit_points = 100
        self.assertEqual(self.answer(world, 'use_slot_item', container=0, slot=12, shape=POTION),
                         [containers.container_replace(0, 12, POTION, 2),
                          wm.player_points(120, 0), wm.floating_number(PLAYER, 3, 20)])
        self.assertEqual(self.answer(world, 'use_slot_item', container=0, slot=3, shape=SWORD), [])

    def test_the_merchant_greets_sells_and_buys(self):
        world = self.world()
        self.assertEqual(self.answer(world, 'talk', text='Hi!'), [], "too far to be heard")
        world.player.position = BESIDE_MERCHANT
        greeting, over_him, shop = self.answer(world, 'talk', text='Hi!')
        words = b'Welcome, traveller! Have a look at my wares.'
        self.assertEqual(greeting, bytes([206, 4, 16]) + b'Odo the Merchant'
                         + bytes([len(words)]) + words, "in the NPC channel")
        self.assertEqual(over_him, bytes([195, 0x34, 0x08, 0, 0, 4, len(words)]) + words)
        # Of the things he buys the player holds the shield and the key.
        self.assertEqual(shop, stores.shop_open("Odo's Wares", [
            (SWORD, 5, 120, 'short sword'), (SHIELD, 3, 90, 'round shield'),
            (POTION, 20, 15, 'healing potion'), (ARROWS, 99, 2, 'arrows')], [
            (SHIELD, 1, 45, 'round shield'), (KEY, 1, 5, 'old key')]))
        client = ShopOffers(shop)

        # A sword bought: 120 of the 250 coins go, the sword goes in front; the weight grows by
        # the sword's 3200 g less the coins' 1200. He buys swords: it joins his offers, first.
        bought = self.messages(world, request('move_slot_to_slot', container=253, slot=0,
                                              target_container=0, target_slot=2, shape=SWORD),
                               purse=True)
        self.assertEqual(bought[:3], [
            containers.container_replace(1, COIN_SLOT, COINS, 130),
            containers.container_insert(1, 0, [(SWORD, 1)]),
            stores.goods_update(0, 4, 120)])
        self.assertEqual(bought[-1], wm.carried_weight(17700 + 2000, 130))
        client.apply(bought[3:-1])
        self.assertEqual(client.offers, [(SWORD, 1), (SHIELD, 1), (KEY, 1)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=253, slot=3,
                                     target_container=0, target_slot=2, shape=ARROWS, count=99),
                         [containers.server_text(11)])

        # The shield sold for 45 coins (the backpack: sword, coins, potions, arrows, shield,
        # key), then the key for 5; a second key is not there to sell.
        sold = self.answer(world, 'shop_sell', shape=SHIELD, entry=1, count=1)
        self.assertEqual(sold[:2], [containers.container_remove(1, SHIELD_SLOT + 1),
                                    containers.container_replace(1, COIN_SLOT + 1, COINS, 175)])
        client.apply(sold[2:])
        self.assertEqual(client.offers, [(SWORD, 1), (KEY, 1)])
        sold = self.answer(world, 'shop_sell', shape=KEY, entry=1, count=1)
        self.assertEqual(sold[:2], [containers.container_remove(1, SHIELD_SLOT + 1),
                                    containers.container_replace(1, COIN_SLOT + 1, COINS, 180)])
        client.apply(sold[2:])
        self.assertEqual(client.offers, [(SWORD, 1)])
        self.assertEqual(self.answer(world, 'shop_sell', shape=KEY, entry=1, count=1),
                         [containers.server_text(4)])
        # The sword put on: nothing left that he buys.
        client.apply(self.answer(world, 'move_slot_to_slot', container=1, slot=0,
                                 target_container=0, target_slot=5, shape=SWORD)[2:])
        self.assertEqual(client.offers, [])
        self.assertEqual(self.answer(world, 'shop_close'), [])
        self.assertEqual(self.answer(world, 'shop_sell', shape=SWORD, entry=0, count=1),
                         [containers.server_text(4)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=0, slot=5,
                                     target_container=1, target_slot=0, shape=SWORD),
                         [containers.container_remove(0, 5),
                          containers.container_insert(1, 0, [(SWORD, 1)])], "shop closed")

    def test_the_banker_opens_the_bank_for_deposits_and_withdrawals(self):
        world = self.world(BESIDE_BANKER)
        greeting, over_her, bank = self.answer(world, 'talk', text='hello')
        words = b'Your bank account, at your service.'
        self.assertEqual(greeting, bytes([206, 4, 12]) + b'Banker Mirel' + bytes([len(words)])
                         + words, "in the NPC channel")
        self.assertEqual(over_her, bytes([195, 0x35, 0x08, 0, 0, 4, len(words)]) + words)
        self.assertEqual(bank, stores.bank_open('Bank of Veltor', {0: SHIELD, 1: COINS}, {1: 500}))
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=250, slot=1,
                                     target_container=1, target_slot=COIN_SLOT, shape=COINS,
                                     count=200),
                         [containers.container_replace(250, 1, COINS, 300),
                          containers.container_replace(1, COIN_SLOT, COINS, 450)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=1, slot=KEY_SLOT,
                                     target_container=250, target_slot=7, shape=KEY),
                         [containers.container_remove(1, KEY_SLOT),
                          containers.container_replace(250, 7, KEY)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=250, slot=0,
                                     target_container=250, target_slot=7, shape=SHIELD),
                         [containers.server_text(26)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=250, slot=0,
                                     target_container=250, target_slot=41, shape=SHIELD),
                         [containers.server_text(26)])
        self.answer(world, 'bank_close')
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=250, slot=0,
                                     target_container=1, target_slot=0, shape=SHIELD), [])

    def test_a_trade_with_wren(self):
        world = self.world()
        self.assertEqual(self.answer(world, 'trade_request', creature=2001), [])
        self.assertEqual(self.answer(world, 'trade_accept'), [])
        self.assertEqual(self.answer(world, 'trade_request', creature=2102), [
            stores.trade_open('Wren'), stores.container_insert(254, 0, POTION, 2),
            stores.container_insert(254, 1, KEY, 1)])
        self.assertEqual(self.answer(world, 'move_slot_to_slot', container=1, slot=ARROW_SLOT,
                                     target_container=255, target_slot=0, shape=ARROWS, count=15),
                         [stores.container_insert(255, 0, ARROWS, 15)])
        self.assertEqual(self.answer(world, 'look_slot_item', container=254, slot=1, shape=KEY),
                         [containers.item_description('old key', 'It might open the cellar.')])
        self.assertEqual(self.answer(world, 'trade_accept'), [
            stores.trade_accepted(),
            containers.container_replace(1, ARROW_SLOT, ARROWS, 25),
            containers.container_replace(1, POTION_SLOT, POTION, 7),
            containers.container_insert(1, 0, [(KEY, 1)]),
            stores.trade_closed()])
        self.assertEqual(world.backpack.count(KEY), 2)
        self.answer(world, 'trade_request', creature=2102)
        self.assertEqual(self.answer(world, 'trade_cancel'), [stores.trade_closed()])
        self.assertEqual(self.answer(world, 'trade_cancel'), [])

    def test_parties_with_wren(self):
        members = [(PLAYER, 200, 200, 'Aria'), (2102, 200, 200, 'Wren')]
        world = self.world()
        self.assertEqual(self.answer(world, 'party_accept', creature=2102),
                         [social.party_started(members[::-1])])
        self.assertEqual(self.answer(world, 'party_invite', creature=2102), [])
        self.assertEqual(self.answer(world, 'party_leave'), [social.party_disbanded()])
        self.assertEqual(self.answer(world, 'party_leave'), [])
        self.assertEqual(self.answer(world, 'party_invite', creature=2102),
                         [social.party_invited(2102, 'Wren'), social.party_started(members)])
        world = self.world()
        self.assertEqual(self.answer(world, 'party_invite_name', name='Wren')[0][0], 181)
        self.assertEqual(self.answer(world, 'party_invite_name', name='Nobody'),
                         [containers.server_text(6)])
        self.assertEqual(self.answer(world, 'party_accept', creature=2001), [])

    def test_friends_added_and_removed(self):
        world = self.world()
        cases = [
            ('a known player', 'friend_add', dict(name='Bertil', group=0, note=''),
             [friend_added(3002, 0)]),
            ('Wren again', 'friend_add', dict(name='Wren', group=0, note=''),
             [containers.server_text(2)]),
            ('no such player', 'friend_add', dict(name='Nobody', group=0, note=''),
             [containers.server_text(1)]),
            ('Tamsin', 'friend_remove', dict(friend=3001), [friend_removed(3001)]),
            ('Tamsin once more', 'friend_remove', dict(friend=3001), [containers.server_text(3)]),
        ]
        for name, kind, fields, answer in cases:
            with self.subTest(name):
                self.assertEqual(self.answer(world, kind, **fields), answer)

    def test_a_cast_from_the_bar_starts_the_cooldown(self):
        world = self.world()
        self.assertEqual(self.answer(world, 'cast_self', spell=1), [
            abilities.ability_state(2, abilities.NO_TARGET, 12000, 12000),
            wm.player_points(150, 0), abilities.cast_state(2, abilities.CAST_DONE)])
        self.assertEqual(self.answer(world, 'cast_self', spell=9), [])

    def test_the_outfit_chosen_is_put_on(self):
        world = self.world()
        # The window names the person by its preview, the south-facing shape (205).
        self.assertEqual(self.answer(world, 'outfit', shape=205, colours=0x11223344),
                         [bytes([115, 0xE9, 0x03, 0, 0, 200, 0, 0x44, 0x33, 0x22, 0x11])])
        self.assertEqual(world.player.sub_id, 0x11223344)
        self.assertEqual(self.answer(world, 'outfit', shape=sprites.SWORD), [])


class HandlersTest(unittest.TestCase):
    def test_every_request_handed_to_the_world_has_its_answer(self):
        handlers = game.SampleGame().handlers()
        for op, (name, _) in REQUESTS.items():
            if (2, op) in handlers and name not in ('walk', 'walk_redirect'):
                with self.subTest(name):
                    self.assertTrue(callable(getattr(game.GameSession, 'on_' + name, None)))
        self.assertEqual(len([key for key in handlers if key[0] == 2]), len(game.ANSWERED) + 2)


class LiveSampleGameTest(unittest.TestCase):
    def test_the_server_answers_an_examine_in_the_game(self):
        scenario = Scenario(on=game.SampleGame(wander=False).handlers())
        with FakeServer(scenario) as server:
            client = ToyClient(server.port)
            self.addCleanup(client.sock.close)
            client.login()
            client.frame()
            client.counter, client.state = 2, 1
            client.send(struct.pack('<BI', 7, PLAYER), encrypted=True)
            self.assertEqual(client.frame(encrypted=True)[:2], bytes([11, 16]))
            self.assertEqual(client.frame(encrypted=True)[0], 78)
            client.counter, client.state = 4, 2
            client.send(struct.pack('<BI', 165, 2102), encrypted=True)
            answer = client.frame(encrypted=True)
            description = containers.item_description(
                'Wren', 'Another adventurer, happy to trade and to party.')
            self.assertEqual(answer[:len(description)], description)


if __name__ == '__main__':
    unittest.main()
