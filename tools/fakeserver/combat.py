"""Fights and abilities in the sample world: the player's hit points and experience, the ability
bar's casts and cooldowns, and the sparring partner, who takes the player's blows and answers them
with light ones of its own, dies, leaves its body on its tile and comes back a while later.

    world = CombatSession(session, player_id, name)
    world.on_target(request); world.on_cast_creature(request)   # the messages answering them
    world.tick()              # what has become due: the fight's next round, an ended cooldown

Times come from `clock` (seconds), which tests replace; `tick` sends what has become due since
the last call: the end of a cooldown, a round of the fight, the partner's return."""
import random
import time

from datagen import sprites
from fakeserver import abilities, containers
from fakeserver import worldmessages as wm
from fakeserver.sampleworld import (PARTNER_NAME, SPARRING_PARTNER, START, WorldSession,
                                    tile_shapes)

# The player's hit points, and the light of the sample world's status message.
PLAYER_HIT_POINTS, LIGHT = 150, 100

# The ability bar: Healing Light, Fireball and Swift Step of the sample spells file; how each is
# aimed, and its cooldown as the file's descriptions give it.
FIREBALL, HEALING_LIGHT, SWIFT_STEP = 1, 2, 3
BAR = {0: HEALING_LIGHT, 1: FIREBALL, 2: SWIFT_STEP}
AIMS = {HEALING_LIGHT: abilities.NO_TARGET, FIREBALL: abilities.AT_CREATURE,
        SWIFT_STEP: abilities.AT_TILE}
COOLDOWNS_MS = {HEALING_LIGHT: 12000, FIREBALL: 2500, SWIFT_STEP: 30000}
# Fireball reaches this many tiles and burns for a number in this range; Healing Light restores
# this many hit points at most.
FIREBALL_REACH, FIREBALL_DAMAGE, HEALING_LIGHT_HEALS = 6, (50, 65), 120

# Kinds of floating numbers (damage, healing, fire) and of damage lines (a blow, told in grey
# without a word); the fixed texts "Target is out of range." and "Your level has increased!".
DAMAGE, HEALING, FIRE, BLUNT = 2, 3, 8, 5
OUT_OF_RANGE, LEVEL_UP = 24, 80

# The sparring partner: its hit points; the player's blows, one a round while beside it; its
# answers, which stop once the player is down to the floor; how long its body lies there; what
# it is worth.
PARTNER_HIT_POINTS, PLAYER_BLOWS, PARTNER_BLOWS = 150, (8, 16), (2, 6)
HIT_POINTS_FLOOR = 40
ROUND_S, RESPAWN_S = 1.0, 10.0
EXPERIENCE_PER_WIN = 40
# The experience at which a level ends: 100 for level 1, 300 for 2, 600 for 3...
LEVEL_STEP = 100
# The level progress of op 22 and the status record counts in hundred-thousandths.
WHOLE_LEVEL = 100000


def level_threshold(level):
    """The experience at which `level` ends."""
    return LEVEL_STEP * level * (level + 1) // 2


def health(hit_points, maximum):
    """A creature's health byte (200 full) for its hit points."""
    return max(0, hit_points) * wm.FULL_HEALTH // maximum


def reach(a, b):
    """Tiles between two positions on one floor (the larger of the two axes); None across
    floors."""
    if a[2] != b[2]:
        return None
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]))


class CombatSession(WorldSession):
    """A world session where the player fights and casts. The sparring partner does not take
    the world's idle hits: it waits for the player."""

    def __init__(self, session, player_id, name, seed=1, start=START, clock=time.monotonic):
        super().__init__(session, player_id, name, seed, start)
        self.clock = clock
        self.fight_rng = random.Random(seed)
        self.hit_points = PLAYER_HIT_POINTS
        self.level, self.experience = 1, 0
        self.cooldowns = {}           # ability: the time its cooldown ends
        self.target = None            # the creature the player attacks
        self.next_round = 0.0
        self.partner_hit_points = PARTNER_HIT_POINTS
        self.partner_body = None      # while it is dead: (its tile, the body's stack index)
        self.partner_back = None      # while it is dead: the time it comes back

    # --- the player's status ------------------------------------------------------------------

    def status(self):
        """Op 18 with the player's hit points, level and experience."""
        return wm.player_status(self.hit_points, PLAYER_HIT_POINTS, LIGHT,
                                experience=self.experience,
                                experience_next=level_threshold(self.level),
                                skill_pool=self.level_progress(), level=self.level)

    def level_progress(self):
        start, end = level_threshold(self.level - 1), level_threshold(self.level)
        return (self.experience - start) * WHOLE_LEVEL // (end - start)

    def heal(self, most):
        """The player regains up to `most` hit points: its points, and the green number of
        those regained."""
        healed = min(most, PLAYER_HIT_POINTS - self.hit_points)
        self.hit_points += healed
        number = [wm.floating_number(self.player.id, HEALING, healed)] if healed else []
        return [wm.player_points(self.hit_points, 0)] + number

    def gain_experience(self, amount):
        """Op 22, and when a level is reached its line and the new status."""
        self.experience += amount
        levelled = self.experience >= level_threshold(self.level)
        while self.experience >= level_threshold(self.level):
            self.level += 1
        messages = [containers.experience_gained(amount, self.level_progress())]
        if levelled:
            messages += [self.status(), containers.server_text(LEVEL_UP)]
        return messages

    # --- abilities ----------------------------------------------------------------------------

    def ability_states(self):
        """Op 216 for the bar's abilities: their aims, no cooldown."""
        return abilities.all_ability_states([(ability, AIMS[ability], 0, 0)
                                             for ability in BAR.values()])

    def cast(self, request, aim, effect):
        """The answer to a cast of the bar slot the request names with the aim given: the
        ability's cooldown and the end of the cast, with effect() (a list of messages, or None
        when the target cannot be reached) between them. A slot without an ability is not
        answered; a wrong aim or a cooldown that still runs ends the cast alone."""
        ability = BAR.get(request['spell'] - 1)
        if ability is None:
            return []
        now = self.clock()
        if AIMS[ability] != aim or self.cooldowns.get(ability, 0) > now:
            return [abilities.cast_state(ability, abilities.CAST_ANSWERED)]
        happened = effect()
        if happened is None:
            return [containers.server_text(OUT_OF_RANGE),
                    abilities.cast_state(ability, abilities.CAST_ANSWERED)]
        cooldown = COOLDOWNS_MS[ability]
        self.cooldowns[ability] = now + cooldown / 1000
        return [abilities.ability_state(ability, aim, cooldown, cooldown)] + happened + [
            abilities.cast_state(ability, abilities.CAST_DONE)]

    def on_cast_self(self, request):
        return self.cast(request, abilities.NO_TARGET, lambda: self.heal(HEALING_LIGHT_HEALS))

    def on_cast_creature(self, request):
        return self.cast(request, abilities.AT_CREATURE,
                         lambda: self.fireball(request['creature']))

    def on_cast_tile(self, request):
        offset = (request['dx'], request['dy'], request['dz'])
        return self.cast(request, abilities.AT_TILE,
                         lambda: [wm.tile_effect(offset, sprites.PUFF)])

    def on_cast_armed(self, request):
        """None of the bar's abilities stays armed: the cast is answered."""
        ability = BAR.get(request['spell'] - 1)
        return [abilities.cast_state(ability, abilities.CAST_ANSWERED)] if ability else []

    def fireball(self, creature_id):
        """A fireball bursts on a creature in sight and within reach, and burns the sparring
        partner; None when there is no such creature."""
        creature = self.creatures.get(creature_id)
        if creature is None or creature_id not in self.known:
            return None
        distance = reach(self.player.position, creature.position)
        if distance is None or distance > FIREBALL_REACH:
            return None
        burst = wm.creature_effect(wm.PASSING_EFFECT, creature_id, (0, 0), sprites.SPARKLE)
        if creature_id != SPARRING_PARTNER:
            return [burst]
        return [burst] + self.hit_partner(self.fight_rng.randint(*FIREBALL_DAMAGE), FIRE)

    # --- the fight ------------------------------------------------------------------------------

    def on_target(self, request):
        """The player attacks the sparring partner (or stops); any other creature is taken off
        the player's targets at once: the sample world has no one else to fight."""
        creature = request['creature']
        if request['mode'] == wm.TARGET_REMOVE or creature == 0:
            if creature in (0, self.target):
                self.target = None
            return []
        if creature == SPARRING_PARTNER and creature in self.creatures:
            self.target = creature
            self.next_round = self.clock()
            return []
        return [wm.target_list(wm.TARGET_REMOVE, creature)]

    def spar(self):
        return []

    def tick(self):
        """What has become due: ended cooldowns, a round of the fight, the partner's return."""
        now = self.clock()
        messages = []
        for ability, ends in sorted(self.cooldowns.items()):
            if ends <= now:
                del self.cooldowns[ability]
                messages.append(abilities.cast_state(ability, abilities.COOLDOWN_OVER))
        if self.target is not None and now >= self.next_round:
            self.next_round = now + ROUND_S
            messages += self.fight_round()
        if self.partner_back is not None and now >= self.partner_back:
            messages += self.partner_returns()
        return messages

    def fight_round(self):
        """The player strikes the partner when beside it, and the partner strikes back while the
        player stands above the floor of hit points."""
        partner = self.creatures[self.target]
        if reach(self.player.position, partner.position) != 1:
            return []
        messages = self.hit_partner(self.fight_rng.randint(*PLAYER_BLOWS), DAMAGE)
        if self.target is not None and self.hit_points > HIT_POINTS_FLOOR:
            blow = self.fight_rng.randint(*PARTNER_BLOWS)
            self.hit_points -= blow
            messages += [containers.hitpoints_lost(SPARRING_PARTNER, BLUNT, blow),
                         wm.floating_number(self.player.id, DAMAGE, blow)]
        return messages

    def hit_partner(self, damage, kind):
        """The partner takes the damage: its health and the number, and its death when it is
        the last blow."""
        partner = self.creatures[SPARRING_PARTNER]
        self.partner_hit_points -= damage
        partner.health = health(self.partner_hit_points, PARTNER_HIT_POINTS)
        hit = wm.creature_damage(SPARRING_PARTNER, partner.health, kind, damage)
        if self.partner_hit_points > 0:
            return [hit]
        return [hit] + self.partner_dies() + self.gain_experience(EXPERIENCE_PER_WIN)

    def partner_dies(self):
        """The partner leaves the world and its body stays on its tile until it comes back."""
        partner = self.creatures.pop(SPARRING_PARTNER)
        tile = partner.position
        self.partner_body = (tile, len(tile_shapes(*tile)))
        self.partner_back = self.clock() + RESPAWN_S
        if self.target == SPARRING_PARTNER:
            self.target = None
        if SPARRING_PARTNER not in self.known:
            return []
        self.known.discard(SPARRING_PARTNER)
        return [wm.creature_remove(SPARRING_PARTNER),
                wm.thing_enter(self.offset(tile), self.partner_body[1], sprites.CORPSE)]

    def partner_returns(self):
        """The body goes and the partner stands at its home again, whole; while someone else
        stands there, it tries again a round later."""
        messages = []
        if self.partner_body:
            (tile, index), self.partner_body = self.partner_body, None
            if self.in_view(tile):
                messages.append(wm.thing_leave(self.offset(tile), index))
        home = self.homes[SPARRING_PARTNER]
        if self.occupied(home):
            self.partner_back = self.clock() + ROUND_S
            return messages
        self.partner_back = None
        self.partner_hit_points = PARTNER_HIT_POINTS
        partner = wm.Creature(SPARRING_PARTNER, PARTNER_NAME, home, sprites.PERSON,
                              sub_id=sprites.PERSON_OUTFIT)
        self.creatures[SPARRING_PARTNER] = partner
        if self.in_view(home):
            self.known.add(SPARRING_PARTNER)
            messages.append(wm.creature_appear(self.offset(home), partner))
        return messages

    def offset(self, position):
        """A position relative to the player."""
        return tuple(a - b for a, b in zip(position, self.player.position))

    def content(self, x, y, z):
        """The world's tile, with the partner's body on it while it lies there."""
        items, creatures = super().content(x, y, z)
        if self.partner_body and self.partner_body[0] == (x, y, z):
            items = items + [(sprites.CORPSE, 1, 0)]
        return items, creatures
