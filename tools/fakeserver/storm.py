"""The storm: the sample world crowded with persons who, several times a second, come into view
and leave it, step (across floors too) and are pushed, teleport, turn, take hits and die,
leaving a corpse on their tile; and every few seconds the server moves the player itself: a
forced step, a floor up or down, or a fresh area somewhere else as a teleport. Pings are
answered. The choices follow a seed.

    scenario = Scenario(on=Storm(seed=1).handlers())

The server keeps its own record of the creatures the client knows: those inside the area
around the player (x from px - 11 to px + 12, y from py - 9 to py + 10, the floors sent).
Every creature message names one of them, and none is introduced while known."""
import functools
import threading

from datagen import sprites
from fakeserver import sampleworld
from fakeserver import worldmessages as wm
from fakeserver.sampleworld import CELLAR, HEIGHT, UPPER_FLOOR, WIDTH, WorldSession
from fakeserver.server import Frame

ROUND = 0.1                  # seconds between the storm's rounds
EVENTS_PER_ROUND = 6
PLAYER_ROUNDS = 30           # rounds between the server's moves of the player
NEWCOMERS = 30               # persons beyond the sample world's
FIRST_NEWCOMER = 3000
CORPSE = sprites.BACKPACK    # what a dead person leaves on its tile
CORPSE_ROUNDS = 50           # rounds a corpse lies before it goes
DAMAGE_KIND = 2
PING = 240                   # the client's ping, and the server's answer
STEP_UP, STEP_DOWN = 16, 32  # a creature's step north-west up a floor, south-east down one


@functools.lru_cache(maxsize=None)
def standing_spots():
    """Every place a person may stand on: walkable ground that leads to no other floor."""
    return [(x, y, z) for z in range(CELLAR, UPPER_FLOOR + 1) for y in range(HEIGHT)
            for x in range(WIDTH)
            if sampleworld._walkable_ground((x, y, z)) and sampleworld._floor_change((x, y, z))
            is None]


@functools.lru_cache(maxsize=None)
def house_spots():
    return [(x, y, z) for x, y, z in standing_spots() if sampleworld._house_inside(x, y)]


@functools.lru_cache(maxsize=None)
def standing_set():
    return frozenset(standing_spots())


def ping_answer(session, request):
    return [Frame(bytes([PING]))]


class StormSession(WorldSession):
    """The sample world of one connection with the storm's crowd in it; persons not in the
    world wait in `absent` to appear."""

    def __init__(self, session, player_id, name, seed):
        super().__init__(session, player_id, name, seed=seed)
        self.wanderers = []
        newcomers = [wm.Creature(FIRST_NEWCOMER + n, '%s %d' % (sampleworld.NAMES[n % 19], n),
                                 (0, 0, 0), sprites.PERSON,
                                 sub_id=self.rng.getrandbits(32) & 0x7F7F7F7F,
                                 speed=150 + 10 * (n % 20))
                     for n in range(NEWCOMERS)]
        self.absent = []
        for creature in newcomers:
            spot = self.free_spot(standing_spots())
            if spot and self.rng.random() < 0.6:
                creature.position = spot
                self.creatures[creature.id] = creature
            else:
                self.absent.append(creature)
        self.corpses = {}    # position: rounds left
        self.rounds = 0

    # --- the world ------------------------------------------------------------------------

    def content(self, x, y, z):
        items, creatures = super().content(x, y, z)
        if (x, y, z) in self.corpses:
            items.append((CORPSE, 1, 0))
        return items, creatures

    def free_spot(self, spots, tries=8):
        for _ in range(tries):
            spot = self.rng.choice(spots)
            if not self.occupied(spot):
                return spot
        return None

    def spot_near_player(self):
        x, y, _ = self.player.position
        left, top, width, height = wm.area_rectangle(x, y)
        near = [(sx, sy, sz) for sx, sy, sz in standing_spots()
                if left - 2 <= sx < left + width + 2 and top - 2 <= sy < top + height + 2]
        return self.free_spot(near or standing_spots())

    def others(self):
        return [c for c in self.creatures.values() if c is not self.player]

    def offset(self, position):
        px, py, pz = self.player.position
        return (position[0] - px, position[1] - py, position[2] - pz)

    # --- the crowd's events: each changes the world and returns the messages the client gets

    def appear(self):
        if not self.absent:
            return []
        spot = self.spot_near_player()
        if spot is None:
            return []
        creature = self.absent.pop(self.rng.randrange(len(self.absent)))
        creature.position, creature.health = spot, wm.FULL_HEALTH
        self.creatures[creature.id] = creature
        return self.arrive(creature)

    def arrive(self, creature):
        """The messages of a creature's coming to its position from outside the client's view."""
        if not self.in_view(creature.position):
            return []
        self.known.add(creature.id)
        return [wm.creature_appear(self.offset(creature.position), creature)]

    def depart(self, creature):
        """Takes the creature out of the client's view, wherever it goes."""
        if creature.id not in self.known:
            return []
        self.known.discard(creature.id)
        return [wm.creature_remove(creature.id)]

    def leave(self, creature):
        del self.creatures[creature.id]
        self.absent.append(creature)
        return self.depart(creature)

    def step(self, creature):
        direction = self.rng.choice(range(8) if self.rng.random() < 0.9 else (STEP_UP, STEP_DOWN))
        x, y, z = creature.position
        if direction == STEP_UP:
            target = (x - 1, y - 1, z + 1)
        elif direction == STEP_DOWN:
            target = (x + 1, y + 1, z - 1)
        else:
            dx, dy = wm.DELTAS[direction]
            target = (x + dx, y + dy, z)
        if target not in standing_set() or self.occupied(target):
            return []
        forced = direction < 8 and self.rng.random() < 0.3
        creature.position = target
        if creature.id not in self.known:
            return self.arrive(creature)
        move = (wm.creature_forced_step(creature.id, direction) if forced
                else wm.creature_step(creature.id, direction))
        if self.in_view(target):
            return [move]
        return [move] + self.depart(creature)

    def teleport(self, creature):
        spot = self.spot_near_player()
        if spot is None:
            return []
        messages = self.depart(creature)
        creature.position = spot
        return messages + self.arrive(creature)

    def turn(self, creature):
        if creature.id not in self.known:
            return []
        return [wm.creature_turn(creature.id, self.rng.randrange(8))]

    def hit(self, creature):
        creature.health = max(0, creature.health - self.rng.randrange(10, 80))
        if creature.id not in self.known:
            return []
        messages = [wm.creature_damage(creature.id, creature.health, DAMAGE_KIND,
                                       self.rng.randrange(1, 100))]
        if creature.health > 0:
            return messages
        position = creature.position
        messages += self.leave(creature)
        if position not in self.corpses:
            self.corpses[position] = CORPSE_ROUNDS
            index = len(sampleworld.tile_shapes(*position))
            messages.append(wm.thing_enter(self.offset(position), index, CORPSE))
        return messages

    def decay(self):
        """Corpses whose time is up go."""
        messages = []
        for position in list(self.corpses):
            self.corpses[position] -= 1
            if self.corpses[position] > 0:
                continue
            del self.corpses[position]
            if self.in_view(position):
                index = len(sampleworld.tile_shapes(*position))
                messages.append(wm.thing_leave(self.offset(position), index))
        return messages

    # --- the server's moves of the player -------------------------------------------------

    def move_player(self, position, message):
        """Puts the player at `position` with message(up, down), the transition there; the
        creatures it leaves out of view are removed after it."""
        self.player.position = position
        gone = [c for c in self.others() if c.id in self.known and not self.in_view(c.position)]
        self.known.difference_update(c.id for c in gone)
        _, up, down = self.floors()
        return [message(up, down)] + [wm.creature_remove(c.id) for c in gone]

    def push_player(self):
        direction = self.rng.randrange(8)
        dx, dy = wm.DELTAS[direction]
        x, y, z = self.player.position
        target = (x + dx, y + dy, z)
        if target not in standing_set() or self.occupied(target):
            return []
        return self.move_player(target, lambda up, down: wm.forced_step(
            direction, target, up, down, self.content))

    def change_floor(self):
        change = self.rng.choice((wm.FLOOR_UP, wm.FLOOR_DOWN))
        target = self.landing(change, self.player.position)
        if target not in standing_set() or self.occupied(target):
            return []
        return self.move_player(target, lambda up, down: wm.transition(
            change, target, up, down, self.content))

    def teleport_player(self):
        """A fresh area round a new place, often in the house, whence the floors change: the
        client's world starts anew."""
        spot = self.free_spot(self.rng.choice((standing_spots(), house_spots())))
        if spot is None:
            return []
        self.player.position = spot
        self.known.clear()
        _, up, down = self.floors()
        return [wm.full_area(spot, up, down, self.content)]

    # --- running --------------------------------------------------------------------------

    CROWD_EVENTS = ('appear', 'appear', 'appear', 'leave', 'step', 'step', 'step', 'teleport', 'turn',
                    'hit', 'hit')
    PLAYER_EVENTS = ('push_player', 'change_floor', 'change_floor', 'teleport_player')

    def storm_round(self):
        messages = []
        for _ in range(EVENTS_PER_ROUND):
            event = self.rng.choice(self.CROWD_EVENTS)
            if event == 'appear':
                messages += self.appear()
            elif self.others():
                messages += getattr(self, event)(self.rng.choice(self.others()))
        messages += self.decay()
        self.rounds += 1
        if self.rounds % PLAYER_ROUNDS == 0:
            messages += getattr(self, self.rng.choice(self.PLAYER_EVENTS))()
        return messages

    def run_storm(self):
        self.run_every(ROUND, self.storm_round)


class Storm(sampleworld.SampleWorld):
    """Scenario handlers that let the chosen avatar into the storm and walk in it."""

    def __init__(self, seed=1):
        super().__init__()
        self.seed = seed

    def handlers(self):
        handlers = super().handlers()
        handlers[(2, PING)] = ping_answer
        return handlers

    def enter(self, session, request):
        names = {a.avatar_id: a.name for a in session.scenario.avatars}
        world = StormSession(session, request['avatar_id'], names.get(request['avatar_id'], ''),
                             self.seed)
        session.world = world
        with world.lock:
            session.perform(world.entry())
        threading.Thread(target=world.run_storm, daemon=True).start()
        return []
