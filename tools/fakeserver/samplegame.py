"""The sample world with something to try in every window: the world map selected and followed,
a backpack of things to drag, split and equip, the chest in the house to open, a merchant with a
shop and a banker with the bank (say "Hi!" beside them), Wren, another player to trade and party
with (she invites the player once it comes near), a quest in the journal, abilities on the bar,
friends, and an answer to every examine.

    scenario = Scenario(on=SampleGame().handlers())

Everything answers at once and in the order asked, so that a run is the same every time; only
the wanderers of the sample world move by themselves."""
import threading

from datagen import maps, quests, shapeflags, sprites
from fakeserver import abilities, containers, journal, social, stores
from fakeserver import worldmessages as wm
from fakeserver import requests
from fakeserver.combat import BAR, PLAYER_HIT_POINTS, CombatSession, health
from fakeserver.gamemessages import (EQUIPMENT_SLOTS, attach, channel_message, friend_added,
                                     friend_removed, speech_kind)
from fakeserver.sampleworld import GROUND_FLOOR, START, SampleWorld, tile_shapes
from fakeserver.server import Frame

# The sample world's tile (0, 0) on the world map: the start lies on explored land near its middle.
MAP_ORIGIN = (1145, 1105)
WORLD_MAP_PAGE, WORLD_MAP_PART = 0, 0

# Creature flag bits: another player's character, a character one talks to.
PLAYER_FLAG, TALK_FLAG = 0x02, 0x08
MERCHANT, BANKER, WREN = 2100, 2101, 2102
MERCHANT_NAME, BANKER_NAME, WREN_NAME = 'Odo the Merchant', 'Banker Mirel', 'Wren'
PEOPLE = [
    (MERCHANT, MERCHANT_NAME, (11, 11, GROUND_FLOOR), TALK_FLAG),
    (BANKER, BANKER_NAME, (9, 18, GROUND_FLOOR), TALK_FLAG),
    (WREN, WREN_NAME, (19, 18, GROUND_FLOOR), PLAYER_FLAG),
]
# How near (tiles on each axis, same floor) the player has to stand to be heard, and to be seen
# by Wren, who then invites it to her party; from the start it is a few steps to each of them.
HEARING, INVITING = 3, 2

# Container numbers of the protocol.
EQUIPMENT, BACKPACK, CHEST = 0, 1, 2
BANK, SHOP, PARTNER_OFFER, OWN_OFFER = stores.BANK, stores.SHOP, stores.PARTNER_OFFER, stores.OWN_OFFER
BACK_SLOT, WEAPON_SLOT, POTION_SLOT = 2, 3, 12
BACKPACK_SLOTS, CHEST_SLOTS, BANK_SLOTS = 12, 8, 41
CHEST_TILE = (26, 10, GROUND_FLOOR)

START_EQUIPMENT = {BACK_SLOT: (sprites.BACKPACK, 1), WEAPON_SLOT: (sprites.SWORD, 1),
                   POTION_SLOT: (sprites.POTION, 3)}
START_BACKPACK = [(sprites.COINS, 250), (sprites.POTION, 5), (sprites.ARROWS, 40),
                  (sprites.SHIELD, 1), (sprites.KEY, 1)]
# The great axe's picture is two tiles by two and the orb's is drawn high over its tile: in a
# bag or on the body each keeps to its cell.
START_CHEST = [(sprites.ARROWS, 25), (sprites.COINS, 40), (sprites.SWORD, 1),
               (sprites.GREAT_AXE, 1), (sprites.ORB, 1)]
START_BANK = {0: (sprites.SHIELD, 1), 1: (sprites.COINS, 500)}
START_BALANCE = 1250
WREN_OFFER = [(sprites.POTION, 2), (sprites.KEY, 1)]

# The merchant's goods (shape, stock, price) and what he buys (shape, price).
GOODS = [(sprites.SWORD, 5, 120), (sprites.SHIELD, 3, 90), (sprites.POTION, 20, 15),
         (sprites.ARROWS, 99, 2)]
BUYS = [(sprites.SWORD, 60), (sprites.SHIELD, 45), (sprites.KEY, 5)]
BUY_PRICES = dict(BUYS)
SHOP_TITLE, BANK_TITLE = "Odo's Wares", 'Bank of Veltor'
GREETINGS = {MERCHANT: 'Welcome, traveller! Have a look at my wares.',
             BANKER: 'Your bank account, at your service.'}
# The chat channel the merchant's and the banker's answers go to, and the kind of the speech
# shown over them on the field (plain gold lines).
NPC_CHANNEL, NPC_SPEECH = 4, 4

# What one of each thing weighs, in grams.
WEIGHTS = {sprites.COINS: 10, sprites.ARROWS: 100, sprites.POTION: 300, sprites.BACKPACK: 1500,
           sprites.SWORD: 3200, sprites.SHIELD: 4000, sprites.KEY: 100, sprites.GREAT_AXE: 9000,
           sprites.ORB: 500}

# What examining shows: name, text, attributes, bonuses, requirements.
ATTACK, DEFENSE, WEIGHT, NUTRITION = 1, 2, 5, 7
STRENGTH = 1
DESCRIPTIONS = {
    sprites.COINS: ('copper coins', 'A hundred make a silver coin.', [], [], []),
    sprites.ARROWS: ('arrows', 'Feathered and sharp.', [(WEIGHT, '0.1')], [], []),
    sprites.POTION: ('healing potion', 'Red and warm to the touch.', [(NUTRITION, '5')], [], []),
    sprites.BACKPACK: ('backpack', 'It holds twelve things.', [(WEIGHT, '1.5')], [], []),
    sprites.SWORD: ('short sword', '', [(ATTACK, '12'), (WEIGHT, '3.2')], [(STRENGTH, '+1')],
                    [(STRENGTH, 10)]),
    sprites.SHIELD: ('round shield', '', [(DEFENSE, '8'), (WEIGHT, '4.0')], [], []),
    sprites.KEY: ('old key', 'It might open the cellar.', [], [], []),
    sprites.GREAT_AXE: ('great axe', 'It takes both hands.', [(ATTACK, '20'), (WEIGHT, '9.0')],
                        [], [(STRENGTH, 20)]),
    sprites.ORB: ('glowing orb', 'It hovers over whatever holds it.', [(WEIGHT, '0.5')], [], []),
    sprites.CHEST: ('chest', 'Open it to see what lies inside.', [], [], []),
    sprites.CHAIR: ('chair', 'You may sit on it.', [], [], []),
    sprites.TORCH: ('torch', 'It lights the room.', [], [], []),
    sprites.STAIRS: ('stairs', 'They lead up.', [], [], []),
    sprites.CORPSE: ('dead sparring partner', 'It will be back on its feet soon.', [], [], []),
    sprites.LADDER: ('ladder', 'It leads down.', [], [], []),
    sprites.TREE: ('tree', '', [], [], []),
    sprites.BUSH: ('bush', '', [], [], []),
    sprites.WATER: ('water', 'A clear pond.', [], [], []),
    sprites.GRASS: ('grass', '', [], [], []),
}
PEOPLE_TEXTS = {MERCHANT: 'He sells arms and potions. Say "Hi!" to him.',
                BANKER: 'She keeps your bank account. Say "Hi!" to her.',
                WREN: 'Another adventurer, happy to trade and to party.'}
SHAPE_NAMES = {shape: description[0] for shape, description in DESCRIPTIONS.items()}

# How often the world looks for what has become due in a fight and for ended cooldowns.
TICK_S = 0.25

# The miller's quest, two sacks of grain of five brought.
MILLER = quests.SAMPLE_QUESTS[0]
QUESTS = [(MILLER.quest, MILLER.stages[1].stage + 2, MILLER.value)]

# Friend records: (id, status, group, note, name).
OFFLINE, ONLINE = 0, 1
# Players the server knows beyond the world's creatures, who may be added as friends.
KNOWN_PLAYERS = {'Tamsin': 3001, 'Bertil': 3002}
FRIENDS = [(WREN, ONLINE, 0, 'met at the pond', WREN_NAME),
           (KNOWN_PLAYERS['Tamsin'], OFFLINE, 0, '', 'Tamsin')]
FRIEND_UNKNOWN, FRIEND_ALREADY, FRIEND_NOT_LISTED = 1, 2, 3
# Codes of the server's fixed texts.
CANNOT_SELL, NOT_ONLINE, CANNOT_THROW, NOT_ENOUGH_MONEY, CONTAINER_FULL, SLOT_FULL = 4, 6, 8, 11, 25, 26
# A party member's health and mana when full; what a potion heals.
FULL = 200
POTION_HEALS = 20
# The outfit the player may wear: the person, whichever of its direction shapes the outfit window
# names it by (its preview is one of them).
OUTFIT_SHAPES = {sprites.PERSON} | {sprites.PERSON + 1 + d for d in range(8)}


def map_tile(position):
    """The world-map tile of a sample world position."""
    x, y, z = position
    return MAP_ORIGIN[0] + x, MAP_ORIGIN[1] + y, z


def near(a, b, reach):
    return a[2] == b[2] and abs(a[0] - b[0]) <= reach and abs(a[1] - b[1]) <= reach


def describe(shape):
    """Op 163 for a shape the world describes, op 164 (no answer to show) for another."""
    if shape not in DESCRIPTIONS:
        return containers.examine_refused()
    return containers.item_description(*DESCRIPTIONS[shape])


def stacks(shape, item):
    """Whether an item of the shape joins the item's stack."""
    flags = requests.sample_shape_flags().get(shape, 0)
    return item is not None and item[0] == shape and shapeflags.is_stackable(flags)


def take_from(store, slot, count):
    """Takes count of the slot's item from a Bag or Slots (all of it when the count is not less):
    the message of a smaller stack, or the store's message of an emptied slot."""
    item = store.items[slot]
    if count < item[1]:
        item[1] -= count
        return containers.container_replace(store.number, slot, item[0], item[1])
    del store.items[slot]
    return store.emptied(slot)


class Bag:
    """An ordinary container the server keeps: items as [shape, count] in slot order. A thing
    put into it joins the stack it is dropped on, or else goes in front."""

    def __init__(self, number, title, icon, slots, items):
        self.number, self.title, self.icon, self.slots = number, title, icon, slots
        self.items = [list(item) for item in items]

    def opened(self):
        return containers.container_open(self.number, self.title,
                                         [tuple(item) for item in self.items], self.slots,
                                         self.icon)

    def get(self, slot):
        return self.items[slot] if slot is not None and slot < len(self.items) else None

    def count(self, shape):
        return sum(count for item_shape, count in self.items if item_shape == shape)

    def room_for(self, shape, slot):
        return stacks(shape, self.get(slot)) or len(self.items) < self.slots

    def take(self, slot, count):
        """Takes count of the slot's item (all of it when the count is not less): the message."""
        return take_from(self, slot, count)

    def emptied(self, slot):
        return containers.container_remove(self.number, slot)

    def put(self, shape, count, slot=None):
        """Puts the things on the stack of the slot, or with no slot named on the first stack
        of the shape, or in front: the message. The caller has made sure of the room."""
        slots = [slot] if slot is not None else range(len(self.items))
        for at in slots:
            if stacks(shape, self.get(at)):
                self.items[at][1] += count
                return containers.container_replace(self.number, at, shape, self.items[at][1])
        self.items.insert(0, [shape, count])
        return containers.container_insert(self.number, 0, [(shape, count)])

    def take_shape(self, shape, count):
        """Takes count things of the shape from its stacks, first ones first: the messages."""
        messages = []
        while count:
            slot = next(i for i, (s, _) in enumerate(self.items) if s == shape)
            taken = min(count, self.items[slot][1])
            messages.append(self.take(slot, taken))
            count -= taken
        return messages


class Slots:
    """A store of numbered slots (the equipment, the bank): {slot: [shape, count]}."""

    def __init__(self, number, slots, items):
        self.number, self.slots = number, slots
        self.items = {slot: list(item) for slot, item in items.items()}

    def get(self, slot):
        return self.items.get(slot)

    def room_for(self, shape, slot):
        return slot < self.slots and (slot not in self.items or stacks(shape, self.items[slot]))

    def take(self, slot, count):
        return take_from(self, slot, count)

    def emptied(self, slot):
        if self.number == EQUIPMENT:
            return containers.container_remove(EQUIPMENT, slot)
        return containers.container_replace(self.number, slot)

    def put(self, shape, count, slot):
        held = self.items[slot][1] if slot in self.items else 0
        self.items[slot] = [shape, held + count]
        return containers.container_replace(self.number, slot, shape, held + count)


class GameSession(CombatSession):
    """The sample world of one connection with the player's belongings, the merchant's shop, the
    bank, Wren's trade and party, and the friend list. Requests are answered by `answer`."""

    def __init__(self, session, player_id, name, seed=1, start=START, **options):
        super().__init__(session, player_id, name, seed, start, **options)
        for creature_id, person_name, position, flags in PEOPLE:
            self.creatures[creature_id] = wm.Creature(
                creature_id, person_name, position, sprites.PERSON, sub_id=sprites.PERSON_OUTFIT,
                flags=flags)
        self.equipment = Slots(EQUIPMENT, EQUIPMENT_SLOTS, START_EQUIPMENT)
        self.backpack = Bag(BACKPACK, 'backpack', sprites.BACKPACK, BACKPACK_SLOTS, START_BACKPACK)
        self.chest = Bag(CHEST, 'chest', sprites.CHEST, CHEST_SLOTS, START_CHEST)
        self.bank = Slots(BANK, BANK_SLOTS, START_BANK)
        self.goods = [list(good) for good in GOODS]
        self.offers = []              # the offers the open shop shows, [shape, amount] each
        self.opened = {EQUIPMENT}     # the containers the client has open
        self.shop_open = self.bank_open = False
        self.trade = None             # while trading: the player's offer, [shape, count] each
        self.friends = [list(friend) for friend in FRIENDS]
        self.invited = False
        self.in_party = False

    # --- entering and walking -------------------------------------------------------------

    def entry(self):
        """The sample world's entry with the player wearing its things, then a frame with the
        map, the backpack, the ability bar, the journal, the friends and the bank balance."""
        first, = super().entry()
        first.messages[1] = attach(self.player.id, {slot: (shape, count, 0) for slot, (shape, count)
                                                    in self.equipment.items.items()})
        first.messages[2] = self.status()
        self.opened.add(BACKPACK)
        return [first, Frame(
            wm.select_map(maps.WORLD_MAP_ID, maps.MAP_KEYS[maps.WORLD_MAP_ID], WORLD_MAP_PAGE,
                          WORLD_MAP_PART, map_tile(self.player.position)),
            self.backpack.opened(), self.purse(),
            abilities.ability_bar(BAR), self.ability_states(),
            journal.quest_progress(QUESTS),
            social.friend_list([tuple(friend) for friend in self.friends]),
            stores.bank_balance(START_BALANCE))]

    def walk(self, direction):
        """The sample world's answer to a step, followed on the world map; Wren invites the
        player to her party the first time it comes near her."""
        before = self.player.position
        frames = super().walk(direction)
        if self.player.position != before:
            messages = frames[0].messages
            messages.append(wm.map_position(WORLD_MAP_PAGE, WORLD_MAP_PART,
                                            map_tile(self.player.position)))
            if (not self.invited and not self.in_party
                    and near(self.player.position, self.creatures[WREN].position, INVITING)):
                self.invited = True
                messages.append(social.party_invite(WREN, WREN_NAME))
        return frames

    def purse(self):
        """Op 25: what the player carries weighs, and the coins of its backpack, which a shop
        shows."""
        things = list(self.equipment.items.values()) + self.backpack.items
        grams = sum(WEIGHTS.get(shape, 0) * count for shape, count in things)
        return wm.carried_weight(grams, self.backpack.count(sprites.COINS))

    # --- requests -------------------------------------------------------------------------

    def answer(self, request):
        """The frames answering a request of the game state (none for those it ignores); a
        change of the player's things ends with the open shop's offers brought up to date and
        its new weight and coins."""
        before = self.purse()
        messages = getattr(self, 'on_' + request['type'])(request) + self.offers_held()
        if self.purse() != before:
            messages.append(self.purse())
        return [Frame(*messages)] if messages else []

    def tile(self, request):
        """The world position of the tile a request names relative to the player."""
        x, y, z = self.player.position
        return x + request['dx'], y + request['dy'], z + request.get('dz', 0)

    def map_shape(self, request):
        """The shape at the stack index of the tile a request names, or None."""
        shapes = tile_shapes(*self.tile(request))
        return shapes[request['stack']] if request['stack'] < len(shapes) else None

    def store(self, number):
        """The store behind a container number while the client has it open, or None."""
        stores_by_number = {EQUIPMENT: self.equipment, BACKPACK: self.backpack,
                            CHEST: self.chest, BANK: self.bank}
        open_now = number in self.opened or (number == BANK and self.bank_open)
        return stores_by_number.get(number) if open_now else None

    def item_at(self, number, slot):
        """[shape, count] of a slot of an open container, the shop or a trade, or None."""
        if number == SHOP:
            return self.goods[slot][:1] + [1] if self.shop_open and slot < len(self.goods) else None
        offers = {PARTNER_OFFER: WREN_OFFER, OWN_OFFER: self.trade or []}
        if number in offers:
            side = offers[number] if self.trade is not None else []
            return list(side[slot]) if slot < len(side) else None
        store = self.store(number)
        return store.get(slot) if store else None

    # Looking

    def on_look_map_item(self, request):
        return [describe(self.map_shape(request))]

    def on_look_slot_item(self, request):
        item = self.item_at(request['container'], request['slot'])
        return [describe(item[0] if item else None)]

    def on_look_creature(self, request):
        creature = self.creatures.get(request['creature'])
        if creature is None:
            return [containers.examine_refused()]
        text = PEOPLE_TEXTS.get(creature.id, 'You see %s.' % creature.name)
        return [containers.item_description(creature.name, text)]

    def on_look_shop_item(self, request):
        """An entry of the things the merchant buys."""
        entry = request['entry']
        return [describe(self.offers[entry][0] if entry < len(self.offers) else None)]

    # Opening, using and moving things

    def on_open_map_item(self, request):
        if self.tile(request) == CHEST_TILE and self.map_shape(request) == sprites.CHEST:
            self.opened.add(CHEST)
            return [self.chest.opened()]
        return [containers.open_refused()]

    on_use_map_item = on_open_map_item

    def on_open_slot_item(self, request):
        item = self.item_at(request['container'], request['slot'])
        if item and item[0] == sprites.BACKPACK:
            self.opened.add(BACKPACK)
            return [self.backpack.opened()]
        return [containers.open_refused()]

    def on_use_slot_item(self, request):
        """The backpack opens; a potion is drunk."""
        item = self.item_at(request['container'], request['slot'])
        if item and item[0] == sprites.BACKPACK:
            return self.on_open_slot_item(request)
        return self.drink(request)

    def on_use_slot_item_on_creature(self, request):
        """A potion used on the player itself is drunk; on anyone else it does nothing."""
        return self.drink(request) if request['creature'] == self.player.id else []

    def drink(self, request):
        """A potion of an open container's slot is drunk and heals."""
        item = self.item_at(request['container'], request['slot'])
        if not item or item[0] != sprites.POTION or not self.store(request['container']):
            return []
        return [self.store(request['container']).take(request['slot'], 1)] + self.heal(POTION_HEALS)

    def on_container_close(self, request):
        self.opened.discard(request['container'])
        return []

    def on_move_slot_to_slot(self, request):
        source, target = request['container'], request['target_container']
        if source == SHOP:
            return self.buy(request)
        if target == OWN_OFFER:
            return self.offer(request)
        from_store, to_store = self.store(source), self.store(target)
        item = from_store.get(request['slot']) if from_store else None
        if item is None or to_store is None:
            return []
        shape, slot, target_slot = item[0], request['slot'], request['target_slot']
        count = min(request.get('count', item[1]), item[1])
        if to_store is self.equipment and self.worn_bag(target_slot) and shape != sprites.BACKPACK:
            # A thing put on the worn backpack goes into it (a loot click sends it there).
            to_store, target_slot = self.backpack, None
        if (from_store is to_store and slot == target_slot) or count == 0:
            return []
        if shape == sprites.BACKPACK and isinstance(to_store, Bag):
            return [containers.server_text(CONTAINER_FULL)]
        whole_in_bag = from_store is to_store and count == item[1] and isinstance(to_store, Bag)
        if not whole_in_bag and not to_store.room_for(shape, target_slot):
            return [containers.server_text(CONTAINER_FULL if isinstance(to_store, Bag)
                                           else SLOT_FULL)]
        taken = from_store.take(slot, count)
        if whole_in_bag and target_slot is not None and target_slot > slot:
            target_slot -= 1
        return [taken, to_store.put(shape, count, target_slot)]

    def worn_bag(self, slot):
        worn = self.equipment.get(slot)
        return worn is not None and worn[0] == sprites.BACKPACK

    def on_move_slot_to_map(self, request):
        return [containers.server_text(CANNOT_THROW)]

    on_move_map_to_slot = on_move_map_to_map = on_move_slot_to_map

    # The merchant and the bank

    def on_talk(self, request):
        """A merchant or banker within hearing greets the player in the NPC channel (and over
        its head) and opens its window."""
        messages = []
        for creature_id, opening in ((MERCHANT, self.open_shop), (BANKER, self.open_bank)):
            creature = self.creatures[creature_id]
            if near(self.player.position, creature.position, HEARING):
                greeting = GREETINGS[creature_id]
                messages += [channel_message(NPC_CHANNEL, creature.name, greeting),
                             speech_kind(creature_id, NPC_SPEECH, greeting), opening()]
        return messages

    def open_shop(self):
        """The shop with the merchant's goods and the things he buys that the player holds."""
        self.shop_open = True
        goods = [(shape, stock, price, SHAPE_NAMES[shape]) for shape, stock, price in self.goods]
        self.offers = self.offers_now()
        offers = [(shape, amount, BUY_PRICES[shape], SHAPE_NAMES[shape])
                  for shape, amount in self.offers]
        return stores.shop_open(SHOP_TITLE, goods, offers)

    def offers_now(self):
        """[shape, amount] of each thing the merchant buys that the backpack holds, in his order."""
        held = [[shape, self.backpack.count(shape)] for shape, _ in BUYS]
        return [offer for offer in held if offer[1]]

    def offers_held(self):
        """Op 214 for each change that brings the open shop's offers to what the player holds
        now. An offer put at a slot replaces the one there (an amount of 0 removes it, and the
        later ones move up), or goes last when the slot is past the end."""
        if not self.shop_open:
            return []
        messages, wanted = [], self.offers_now()
        for slot, offer in enumerate(wanted):
            if slot >= len(self.offers) or self.offers[slot] != offer:
                messages.append(self.offer_message(slot, *offer))
        for shape, _ in self.offers[len(wanted):]:
            messages.append(self.offer_message(len(wanted), shape, 0))
        self.offers = wanted
        return messages

    @staticmethod
    def offer_message(slot, shape, amount):
        return stores.shop_offer(slot, shape, amount, BUY_PRICES[shape], SHAPE_NAMES[shape])

    def open_bank(self):
        self.bank_open = True
        items = self.bank.items
        return stores.bank_open(BANK_TITLE, {slot: shape for slot, (shape, _) in items.items()},
                                {slot: count for slot, (_, count) in items.items()})

    def on_shop_close(self, request):
        self.shop_open = False
        return []

    def on_bank_close(self, request):
        self.bank_open = False
        return []

    def buy(self, request):
        """A good dragged into the inventory: paid with coins from the backpack, put there."""
        slot = request['slot']
        if self.item_at(SHOP, slot) is None or BACKPACK not in self.opened:
            return []
        shape, stock, price = self.goods[slot]
        count = request.get('count', 1)
        if not 0 < count <= stock:
            return []
        cost = price * count
        if self.backpack.count(sprites.COINS) < cost:
            return [containers.server_text(NOT_ENOUGH_MONEY)]
        messages = self.backpack.take_shape(sprites.COINS, cost)
        if not self.backpack.room_for(shape, None) and not self.backpack.count(shape):
            return messages + [self.backpack.put(sprites.COINS, cost),
                               containers.server_text(CONTAINER_FULL)]
        self.goods[slot][1] -= count
        return messages + [self.backpack.put(shape, count),
                           stores.goods_update(slot, stock - count, price)]

    def on_shop_sell(self, request):
        """The player sells a count of an entry of the shop's offers."""
        entry, count = request['entry'], request['count']
        if not self.shop_open or entry >= len(self.offers) or not count:
            return [containers.server_text(CANNOT_SELL)]
        shape = self.offers[entry][0]
        if self.backpack.count(shape) < count or shape != request['shape']:
            return [containers.server_text(CANNOT_SELL)]
        messages = self.backpack.take_shape(shape, count)
        return messages + [self.backpack.put(sprites.COINS, BUY_PRICES[shape] * count)]

    # Wren: trade and party

    def on_trade_request(self, request):
        if request['creature'] != WREN or self.trade is not None:
            return []
        self.trade = []
        return [stores.trade_open(WREN_NAME)] + [
            stores.container_insert(PARTNER_OFFER, slot, shape, count)
            for slot, (shape, count) in enumerate(WREN_OFFER)]

    def offer(self, request):
        """A thing of the backpack put on the player's side of the trade; it stays in the
        backpack until the trade is done."""
        if self.trade is None or request['container'] != BACKPACK:
            return []
        item = self.item_at(BACKPACK, request['slot'])
        if item is None:
            return []
        count = min(request.get('count', item[1]), item[1])
        self.trade.append([item[0], count])
        return [stores.container_insert(OWN_OFFER, len(self.trade) - 1, item[0], count)]

    def on_trade_accept(self, request):
        """Wren accepts too: the offers change hands and the trade closes."""
        if self.trade is None:
            return []
        messages = [stores.trade_accepted()]
        for shape, count in self.trade:
            messages += self.backpack.take_shape(shape, min(count, self.backpack.count(shape)))
        for shape, count in WREN_OFFER:
            if self.backpack.room_for(shape, None) or self.backpack.count(shape):
                messages.append(self.backpack.put(shape, count))
        self.trade = None
        return messages + [stores.trade_closed()]

    def on_trade_cancel(self, request):
        if self.trade is None:
            return []
        self.trade = None
        return [stores.trade_closed()]

    def party(self, leader_first):
        members = [(self.player.id, self.own_health(), FULL, self.player.name),
                   (WREN, FULL, FULL, WREN_NAME)]
        self.in_party = True
        return social.party_started(members if leader_first else members[::-1])

    def own_health(self):
        return health(self.hit_points, PLAYER_HIT_POINTS)

    def own_party_status(self, hit_points_before):
        """Op 185 with the player's health for the party list, when it changed in a party."""
        if not self.in_party or self.hit_points == hit_points_before:
            return []
        return [social.party_member_status(self.player.id, self.own_health(), FULL)]

    def heal(self, most):
        before = self.hit_points
        return super().heal(most) + self.own_party_status(before)

    def fight_round(self):
        before = self.hit_points
        return super().fight_round() + self.own_party_status(before)

    def on_party_accept(self, request):
        """The player joins Wren's party."""
        if request['creature'] != WREN or self.in_party:
            return []
        return [self.party(leader_first=False)]

    def on_party_invite(self, request):
        """Wren joins the party the player starts."""
        if request['creature'] != WREN or self.in_party:
            return []
        return [social.party_invited(WREN, WREN_NAME), self.party(leader_first=True)]

    def on_party_invite_name(self, request):
        if request['name'] != WREN_NAME:
            return [containers.server_text(NOT_ONLINE)]
        return self.on_party_invite({'creature': WREN})

    def on_party_leave(self, request):
        if not self.in_party:
            return []
        self.in_party = False
        return [social.party_disbanded()]

    # Friends

    def on_friend_add(self, request):
        friend_id = dict(KNOWN_PLAYERS, **{WREN_NAME: WREN}).get(request['name'])
        if friend_id is None:
            return [containers.server_text(FRIEND_UNKNOWN)]
        if any(friend[0] == friend_id for friend in self.friends):
            return [containers.server_text(FRIEND_ALREADY)]
        status = ONLINE if friend_id == WREN else OFFLINE
        self.friends.append([friend_id, status, request['group'], request['note'],
                             request['name']])
        return [friend_added(friend_id, status)]

    def on_friend_remove(self, request):
        if not any(friend[0] == request['friend'] for friend in self.friends):
            return [containers.server_text(FRIEND_NOT_LISTED)]
        self.friends = [f for f in self.friends if f[0] != request['friend']]
        return [friend_removed(request['friend'])]

    # The player's look

    def on_outfit(self, request):
        """The player takes the person's look in the colours chosen; other shapes are not the
        player's to wear."""
        if request['shape'] not in OUTFIT_SHAPES or 'colours' not in request:
            return []
        self.player.sub_id = request['colours']
        return [wm.creature_shape(self.player.id, sprites.PERSON, self.player.sub_id)]


# The requests a GameSession answers: their names.
ANSWERED = ['look_map_item', 'look_slot_item', 'look_creature', 'look_shop_item',
            'open_map_item', 'use_map_item', 'open_slot_item', 'use_slot_item', 'container_close',
            'move_slot_to_slot', 'move_slot_to_map', 'move_map_to_slot', 'move_map_to_map',
            'talk', 'shop_sell', 'shop_close', 'bank_close', 'trade_request', 'trade_accept',
            'trade_cancel', 'party_accept', 'party_invite', 'party_invite_name',
            'party_leave', 'friend_add', 'friend_remove', 'use_slot_item_on_creature', 'outfit',
            'target', 'cast_self', 'cast_creature', 'cast_tile', 'cast_armed']


class SampleGame(SampleWorld):
    """Scenario handlers of the sample world with its shop, bank, trade, party, friends, map,
    journal, abilities and belongings."""

    session_class = GameSession

    def handlers(self):
        handlers = super().handlers()
        opcodes = {name: op for op, (name, _) in requests.REQUESTS.items()}
        handlers.update({(2, opcodes[name]): self.answer for name in ANSWERED})
        return handlers

    def enter(self, session, request):
        """The world's entry, and from then on the fight's rounds and the ends of cooldowns."""
        super().enter(session, request)
        threading.Thread(target=session.world.run_every, args=(TICK_S, session.world.tick),
                         daemon=True).start()
        return []

    def answer(self, session, request):
        world = session.world
        with world.lock:
            session.perform(world.answer(request))
        return []
