/*
 * Keeps one tile's stack of items and its draw lists in step. Adding a thing on top files its
 * image parts into groundParts, lowerParts or topParts and adds its height and sink, while any
 * change below the top (insert, replace, new sub id or count, removal) clears the lists and files
 * the whole stack again. Creatures are linked both ways, the tile's lists against the creature's
 * standingTile and drawTile, and every add and remove keeps the two sides matched. Draw paints the
 * lists in a fixed order and only then retires expired items, so animations change the stack
 * between frames, never during one.
 */
#include "world/tile.h"

#include <algorithm>

#include "assets/itempart.h"
#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/world.h"

namespace {

constexpr uint8_t HoverAlpha = 120;
// The ground speed of an empty tile, or of one whose bottom thing has no shape.
constexpr uint8_t DefaultGroundSpeed = 100;

// Unchecked cast: every thing a tile holds is an Item.
Item* AsItem(Thing* thing) { return static_cast<Item*>(thing); }
const Item* AsItem(const Thing* thing) { return static_cast<const Item*>(thing); }

// Whether any thing of the stack has a shape that passes the test (things without a shape have
// no properties).
template <typename Test>
bool AnyShape(const std::vector<Thing*>& things, Test test) {
    return std::any_of(things.begin(), things.end(),
                       [&](const Thing* thing) { return thing->shape && test(*thing->shape); });
}

bool IsBlocking(const Shape& shape) { return shape.flagBit4; }
bool IsGround(const Shape& shape) { return shape.ground != 0; }
// A stair is any thing with the kind-4 flag or a code byte, the two flags HasFlaggedThing and
// HasBit15Thing test one at a time.
bool IsStair(const Shape& shape) { return shape.kind4 || shape.hasCodeByte; }
bool EmitsLight(const Thing* thing) { return thing->shape && thing->shape->hasLights; }
// Ground, blocking or counted by the cover pass: a thing one cannot see or walk through.
bool IsSolid(const Shape& shape) { return IsGround(shape) || IsBlocking(shape) || shape.flagBit13; }

// Like AnyShape, but items with an effect never count, so a passing effect cannot make a tile
// solid.
template <typename Test>
bool AnySteadyShape(const std::vector<Thing*>& things, Test test) {
    return std::any_of(things.begin(), things.end(), [&](const Thing* thing) {
        return thing->shape && !AsItem(thing)->effect && test(*thing->shape);
    });
}

// Removes the first match only; the guards in AddCreature and ListWalker keep a creature from
// being listed twice.
void Erase(std::vector<Creature*>& list, const Creature* creature) {
    auto at = std::find(list.begin(), list.end(), creature);
    if (at != list.end()) list.erase(at);
}

// Removes every part of the item, whichever list it was filed in.
void EraseParts(std::vector<ItemPart*>& list, const Item* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ItemPart* part) { return part->item == item; }),
               list.end());
}

// Draws an item's lower parts lifted by `elevation`, each part's own elevation put back after.
void DrawLowerPreview(Item& item, int32_t px, int32_t py, int32_t elevation) {
    // The elevation is put back because these are the item's real parts, filed and drawn elsewhere
    // with their own lift.
    for (const auto& part : item.parts) {
        if (part->IsUpper()) continue;
        const int32_t kept = part->elevation;
        part->elevation = elevation;
        part->DrawPreview(px, py);
        part->elevation = kept;
    }
}

}  // namespace

Tile::Tile(Core* owner, uint16_t x, uint16_t y, uint8_t z)
    : owner(owner), render(owner->render), x(x), y(y), z(z) {}

// Clears every pointer back to this tile, the hover and each creature's, so none is left dangling;
// the things are deleted last.
Tile::~Tile() {
    if (owner->hover.tile == this) owner->hover.tile = nullptr;
    for (Creature* creature : creatures) creature->standingTile = nullptr;
    for (const auto* list : {&walkers, &betweenWalkers})
        for (Creature* creature : *list) creature->drawTile = nullptr;
    for (Thing* thing : things) ReleaseThing(thing);
}

// Lets go of a thing of the stack: out of the light sources, then deleted (the item lets go of
// Core's pointers to it itself).
void Tile::ReleaseThing(Thing* thing) {
    // The light source goes first so the World never lists a freed thing; without a World there is
    // no list to leave.
    if (EmitsLight(thing) && owner->world) owner->world->RemoveLightThing(thing);
    delete thing;
}

Thing* Tile::GetThing(uint8_t index) const {
    return index < things.size() ? things[index] : nullptr;
}

// Files the item's image parts in the draw lists and lifts them by the stack below.
void Tile::FileParts(Item* item, bool dropPrediction) {
    const Shape* shape = item->shape;
    const bool seat = shape && shape->seat;
    // Taken before AddThing adds this item's own height, so the item rests on the things below it.
    // A stack 30 high lifts by 24 only.
    const int32_t lift = std::min(height, MaxElevation);
    for (const auto& owned : item->parts) {
        ItemPart* part = owned.get();
        const bool upper = part->IsUpper();
        if (dropPrediction) {
            part->elevation = lift;
        } else {
            if ((!upper || seat) && !item->effect) part->elevation = lift;
            // Comes after the lift and overrides it: such an item on a sinking tile sits at 0.
            if (shape && shape->pickupClass == 0 && sink > 0) part->elevation = 0;
        }
        // A non-wall lower part goes to groundParts only while lowerParts is still empty, so once
        // a wall has filed a lower part, every later lower part is drawn after it.
        if (!upper) {
            const bool wall = shape && IsBlocking(*shape) && !IsGround(*shape);
            (lowerParts.empty() && !wall ? groundParts : lowerParts).push_back(part);
        } else if (!seat && !item->effect) {
            topParts.push_back(part);
        } else {
            // Seats and effects go under the upper parts of the other things.
            auto above = std::find_if(topParts.begin(), topParts.end(), [](const ItemPart* other) {
                return !(other->item->shape && other->item->shape->seat);
            });
            // Inserted before the first non-seat part, behind the seats already there: [seatA,
            // wallTop] plus an effect gives [seatA, effect, wallTop].
            topParts.insert(above, part);
        }
    }
}

void Tile::AddThing(Thing* thing) {
    Item* item = AsItem(thing);
    // Only the bottom thing sets the ground speed, read when the stack was empty.
    if (things.empty()) groundSpeed = thing->shape ? thing->shape->speed : DefaultGroundSpeed;
    things.push_back(thing);
    FileParts(item, false);
    if (EmitsLight(thing) && owner->world) owner->world->AddLightThing(thing);
    if (thing->shape) {
        height += thing->shape->height;
        sink += thing->shape->sink;
    }
}

// Unlike AddThing it leaves groundSpeed alone and files every part, effects and upper parts
// included, with the stack's lift and no sink rule.
void Tile::AppendThing(Thing* thing) {
    things.push_back(thing);
    FileParts(AsItem(thing), true);
    if (EmitsLight(thing) && owner->world) owner->world->AddLightThing(thing);
    if (thing->shape) {
        height += thing->shape->height;
        sink += thing->shape->sink;
    }
}

// Files the whole stack again, bottom to top.
void Tile::RebuildStack() {
    // Emptying things first lets the first AddThing set groundSpeed again; each light thing is
    // taken out so AddThing lists it once more, not twice. Things are refiled as ordinary things,
    // without the drop prediction.
    std::vector<Thing*> stack;
    stack.swap(things);
    topParts.clear();
    lowerParts.clear();
    groundParts.clear();
    height = 0;
    sink = 0;
    groundSpeed = DefaultGroundSpeed;
    for (Thing* thing : stack) {
        if (EmitsLight(thing) && owner->world) owner->world->RemoveLightThing(thing);
        AddThing(thing);
    }
}

void Tile::InsertThing(uint8_t index, Thing* thing) {
    // Past the top it is a plain add; inside the stack everything above moves up and must be
    // lifted again.
    if (index >= things.size()) {
        AddThing(thing);
        return;
    }
    things.insert(things.begin() + index, thing);
    RebuildStack();
}

void Tile::RemoveThing(uint8_t index) {
    if (index >= things.size()) return;
    // Only removing the top leaves the lists valid. With two things 8 high, removing index 0 must
    // drop the upper one from 8 to 0, hence the rebuild.
    const bool top = index + 1u == things.size();
    RemoveThingObject(things[index]);
    if (!top) RebuildStack();
}

void Tile::RemoveThingObject(Thing* thing) {
    auto at = std::find(things.begin(), things.end(), thing);
    if (at == things.end()) return;
    things.erase(at);
    if (thing->shape) {
        height -= thing->shape->height;
        sink -= thing->shape->sink;
    }
    const Item* item = AsItem(thing);
    EraseParts(topParts, item);
    EraseParts(lowerParts, item);
    EraseParts(groundParts, item);
    ReleaseThing(thing);
    if (things.empty()) groundSpeed = DefaultGroundSpeed;
}

void Tile::ReplaceThing(uint8_t index, Thing* thing) {
    if (index >= things.size()) {
        // The thing was handed over, so it is deleted rather than leaked.
        delete thing;
        return;
    }
    RemoveThingObject(things[index]);
    things.insert(things.begin() + index, thing);
    RebuildStack();
    const Shape* shape = thing->shape;
    // Only a seat whose direction is below 8 turns the creatures sitting on it.
    if (!shape || !shape->seat || shape->seatDirection >= 8) return;
    // Whoever sits here faces the way the new seat faces.
    for (Creature* creature : creatures) {
        if (!creature->seated || creature->direction == shape->seatDirection) continue;
        creature->FaceStep(DirectionDeltaX(shape->seatDirection),
                           DirectionDeltaY(shape->seatDirection));
        creature->RefreshFrames();
    }
}

void Tile::ChangeThingSubId(uint8_t index, uint32_t subId) {
    Item* item = index < things.size() ? AsItem(things[index]) : nullptr;
    if (!item) return;
    item->subId = subId;
    // The item is refreshed before the rebuild so the refiling uses its new parts.
    item->Refresh(1);
    RebuildStack();
}

void Tile::ChangeThingCount(uint8_t index, uint32_t count) {
    Item* item = index < things.size() ? AsItem(things[index]) : nullptr;
    if (!item) return;
    item->count = count;
    item->Refresh(0);
    RebuildStack();
}

// A creature and the tiles that list it know each other: listing it here takes it off the tile
// that listed it before in the same way, and whichever goes first, tile or creature, leaves no
// pointer to itself in the other. Which walker list a step belongs on is the creature's own
// geometry (Creature::PlaceOnDrawTile): a tile keeps the list it is told and changes nothing of
// the creature but the pointer back to itself.
void Tile::AddCreature(Creature* creature) {
    // Listing a creature on the tile it already stands on changes nothing.
    if (creature->standingTile == this) return;
    if (creature->standingTile) Erase(creature->standingTile->creatures, creature);
    creatures.push_back(creature);
    creature->standingTile = this;
}

void Tile::RemoveCreature(Creature* creature) {
    if (creature->standingTile == this) {
        Erase(creatures, creature);
        creature->standingTile = nullptr;
    }
    // Runs even when the creature stands elsewhere; RemoveWalker itself checks that it is drawn
    // from here.
    RemoveWalker(creature);
}

void Tile::AddBetweenWalker(Creature* creature) { ListWalker(creature, true); }
void Tile::AddWalker(Creature* creature) { ListWalker(creature, false); }
void Tile::RemoveBetweenWalker(Creature* creature) { RemoveWalker(creature); }

void Tile::RemoveWalker(Creature* creature) {
    // A creature drawn from another tile is left alone.
    if (creature->drawTile != this) return;
    Erase(walkers, creature);
    Erase(betweenWalkers, creature);
    creature->drawTile = nullptr;
}

void Tile::ListWalker(Creature* creature, bool between) {
    std::vector<Creature*>& list = between ? betweenWalkers : walkers;
    // Only the same list counts as already listed: moving between walkers and betweenWalkers on
    // one tile goes through RemoveWalker first.
    if (creature->drawTile == this && std::find(list.begin(), list.end(), creature) != list.end())
        return;
    if (creature->drawTile) creature->drawTile->RemoveWalker(creature);
    list.push_back(creature);
    creature->drawTile = this;
}

void Tile::AddOverhang(Creature* creature, int32_t column, int32_t row) {
    // Not deduplicated; Draw clears the list each frame, so overhangs must be added again before
    // every Draw.
    overhangs.push_back({creature, column, row});
}

void Tile::DropCreature(Creature* creature) {
    // Off the tile first, so no tile keeps the creature once the World has deleted it.
    RemoveCreature(creature);
    if (owner->world) owner->world->RemoveCreature(creature);
}

bool Tile::IsBlockedFor(const Creature* creature) const {
    // The creature asking never blocks itself.
    const bool someoneElse = std::any_of(creatures.begin(), creatures.end(),
                                         [&](const Creature* other) { return other != creature; });
    return someoneElse || AnyShape(things, IsBlocking) || !HasGround();
}

bool Tile::IsBlockedForPath(const Creature* creature, Position from, Position to) const {
    if (IsBlockedFor(creature)) return true;
    const Position here = GetPosition();
    // The start and end of a path may be avoided tiles; only the tiles in between are refused.
    return here != from && here != to &&
           AnyShape(things, [](const Shape& shape) { return shape.avoidedByPaths; });
}

bool Tile::HasGround() const { return AnyShape(things, IsGround); }

bool Tile::HasFlaggedThing() const {
    return AnyShape(things, [](const Shape& shape) { return shape.kind4; });
}

bool Tile::HasBit15Thing() const {
    return AnyShape(things, [](const Shape& shape) { return shape.hasCodeByte; });
}

bool Tile::HasStairThing() const { return AnyShape(things, IsStair); }

Thing* Tile::GetTopBit15Thing() const {
    // Searched from the top, so the highest such thing is returned.
    auto top = std::find_if(things.rbegin(), things.rend(), [](const Thing* thing) {
        return thing->shape && thing->shape->hasCodeByte;
    });
    return top == things.rend() ? nullptr : *top;
}

bool Tile::IsTopSeat() const {
    // Only the topmost thing counts.
    return !things.empty() && things.back()->shape && things.back()->shape->seat;
}

bool Tile::HasFloorKind2() const {
    return AnyShape(things, [](const Shape& shape) { return shape.flagBits10 == 2; });
}

bool Tile::HasBit13Thing() const {
    return AnyShape(things, [](const Shape& shape) { return shape.flagBit13; });
}

bool Tile::HasSolidThing() const {
    return AnySteadyShape(things, [](const Shape& shape) {
        // A flagBit6 thing is exempt unless it is ground; HasSolidNonBit6Thing exempts it even
        // then.
        return IsSolid(shape) && (!shape.flagBit6 || IsGround(shape));
    });
}

bool Tile::HasSolidNonBit6Thing() const {
    return AnySteadyShape(things,
                          [](const Shape& shape) { return IsSolid(shape) && !shape.flagBit6; });
}

bool Tile::UseFlaggedThing() {
    for (size_t index = 0; index < things.size(); ++index) {
        if (!things[index]->shape || !things[index]->shape->kind4) continue;
        // Acts on the lowest kind-4 thing only, and reports true even with no connection to send
        // on.
        if (Protocol* connection = owner->activeConnection)
            connection->SendUseMapItem(x, y, uint8_t(index),
                                       uint16_t(AsItem(things[index])->shapeId));
        return true;
    }
    return false;
}

// Parts of movable things sit one pixel up and left; the part under the pointer gets its
// outline when `highlight` is set.
void Tile::DrawParts(const std::vector<ItemPart*>& parts, int32_t px, int32_t py, bool highlight) {
    for (ItemPart* part : parts) {
        // Movable items draw one pixel up and left; the outline uses the same shift.
        const int32_t shift = part->item->movable ? -1 : 0;
        part->DrawOnTile(px + shift, py + shift, coverClass);
        if (highlight && part->item->movable && part == owner->hover.part)
            part->DrawOutline(px + shift, py + shift, HoverAlpha);
    }
}

void Tile::Draw(int32_t px, int32_t py) {
    DrawParts(groundParts, px, py, true);
    // Creatures may step onto other tiles while they draw: walk copies of the lists.
    for (Creature* creature : std::vector<Creature*>(betweenWalkers))
        if (creature->walking) creature->Draw(px, py);
    // Between walkers go under the lower parts, ordinary walkers and standing creatures over them.
    DrawParts(lowerParts, px, py, true);
    DrawDropPreview(px, py);
    // One copy serves both overhang passes.
    const std::vector<Overhang> reaching = overhangs;
    for (const Overhang& entry : reaching)
        entry.creature->DrawOverhangLower(entry.column, entry.row, px, py, 1);
    for (Creature* creature : std::vector<Creature*>(walkers))
        if (creature->walking) creature->Draw(px, py);
    for (Creature* creature : std::vector<Creature*>(creatures))
        if (!creature->walking) creature->Draw(px, py);
    DrawParts(topParts, px, py, false);
    for (const Overhang& entry : reaching)
        entry.creature->DrawOverhangUpper(entry.column, entry.row, px, py, 1);
    // Expiry runs after painting so the draw lists are never changed while they are walked.
    ExpireThings();
    overhangs.clear();
}

// Things whose animation has run out leave the stack, or make way for their successor.
void Tile::ExpireThings() {
    // Walks a copy: removals and replacements change things as they go.
    const std::vector<Thing*> stack = things;
    for (Thing* thing : stack) {
        const Item* item = AsItem(thing);
        if (!item->expired) continue;
        // A successor of -1 means the item simply leaves.
        if (item->successor == -1) {
            RemoveThingObject(thing);
            continue;
        }
        // Earlier removals move the stack down: replace the thing where it is now.
        const auto index = uint8_t(std::find(things.begin(), things.end(), thing) - things.begin());
        // The old item's fields are read for the new one before ReplaceThing deletes it.
        ReplaceThing(index, new Item(owner, item->shapeId, item->subId, item->x, item->y, item->z,
                                     item->count, uint32_t(item->successor)));
    }
}

bool Tile::ShowsDropPreview() const {
    const uint8_t* modes = owner->inputModes;
    // Only on the hovered tile, with a click armed and neither spell targeting nor use-with
    // active.
    if (owner->hover.tile != this || !modes[InputClickArmed] || modes[InputSpellTarget] ||
        modes[InputUseWith])
        return false;
    const Thing* dragged = owner->drag.dragTo;
    if (!dragged || !AsItem(dragged)->movable || !dragged->shape ||
        dragged->shape->pickupClass == 0)
        return false;
    if (AnyShape(things, [](const Shape& shape) { return shape.flagBit5; })) return false;
    // The bottom thing must be walkable ground, not a blocking one.
    const Shape* bottom = things.empty() ? nullptr : things.front()->shape;
    if (!bottom || !IsGround(*bottom) || IsBlocking(*bottom)) return false;
    // Not on the cell recorded in drag.useItemX and drag.useItemY.
    return !(x == owner->drag.useItemX && y == owner->drag.useItemY);
}

void Tile::DrawDropPreview(int32_t px, int32_t py) {
    if (!ShowsDropPreview()) return;
    Item* dragged = AsItem(owner->drag.dragTo);
    const int32_t lift = std::min(height, MaxElevation);
    // Shift with a stack of more than one shows a temporary single piece, destroyed at the end of
    // the block.
    if (dragged->count > 1 && KeyHeld(VK_SHIFT)) {
        // Moving part of a stack: one piece shows where it goes.
        Item piece(owner, dragged->shapeId, dragged->subId, dragged->x, dragged->y, dragged->z, 1,
                   ItemIdle);
        // The minus one matches the shift DrawParts gives movable items.
        DrawLowerPreview(piece, px - 1, py - 1, lift);
    } else {
        DrawLowerPreview(*dragged, px - 1, py - 1, lift);
    }
}
