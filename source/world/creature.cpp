/*
 * Keeps one creature as the client draws it: its look (shape, outfit images per facing, animation
 * frames, health colour, lights), the things attached in the 3x3 cells around it, its facing and
 * its walking. Server steps come in through Step, which moves serverPosition at once and appends
 * the step to serverSteps; the drawn position follows one step at a time, since UpdateWalk grows
 * the offsets each frame and, when a step is drawn to its end, ProcessServerSteps pops it,
 * ApplyServerStep moves the position and relists the creature on its tiles, and NextStep starts
 * the next one. The player's Walk and AutoWalk send walk requests and start drawing the step
 * before the server's answer arrives. The flags moveable, walking and moving together say which of
 * these phases the creature is in.
 */
#include "world/creature.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "assets/shape.h"
#include "core/control.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "windows/toolkit/window.h"
#include "world/item.h"
#include "world/notification.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// Speeds below this are raised to it in the constructor.
constexpr uint16_t MinimumSpeed = 100;
constexpr uint8_t StatusConstrained = 29;
// The offsets run from 0 to 32 over one step; a step has been drawn to its end when an offset
// reaches 32 in size.
constexpr float StepLength = 32.0f;
// The time a step takes depends on these bases together with the speed and ground speed, as traced
// in UpdateWalk.
constexpr double StraightStepBase = 8000.0;
constexpr double DiagonalStepBase = 11313.0;
// The right button must have been held this long before a hold-to-walk goal is taken from the
// mouse.
constexpr uint64_t MouseWalkDelayMs = 200;
// The character whose cancelled walks are told in the notification lines.
const char* const DeveloperName = "Devwalk";

// Only the tile's first thing is checked: it must have a shape marked as ground.
bool HasBottomGround(const Tile* tile) {
    return tile && !tile->things.empty() && tile->things.front()->shape &&
           tile->things.front()->shape->ground;
}

bool IsDirection(int32_t dir) { return dir >= 0 && dir <= 7; }

}  // namespace

Creature::Creature(Core* owner, uint32_t id, uint32_t shapeId, uint32_t outfit,
                   const std::vector<Shape*>& lights, Position at, const std::string& name,
                   uint8_t health, uint16_t speed, uint8_t seated)
    : owner(owner),
      render(owner->render),
      speed(std::max(speed, MinimumSpeed)),
      outfit(outfit),
      name(name),
      seated(seated),
      id(id) {
    // SetShape copies serverPosition into every other position, so it has to be set first.
    serverPosition = at;
    SetHealth(health);
    SetShape(shapeId);
    SetLightShapes(lights);
}

Creature::~Creature() {
    // The owner keeps plain pointers to this creature in these places; they are cleared so that
    // none is left pointing at it once it is deleted.
    if (owner->followTarget == this) owner->followTarget = nullptr;
    if (owner->hover.creature == this) owner->hover.creature = nullptr;
    auto& targets = owner->targets;
    targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
    if (standingTile) standingTile->RemoveCreature(this);
    if (drawTile) drawTile->RemoveWalker(this);
    ReleaseOutfit();
    ClearAttached();
    SetLightShapes({});
    ReleaseImages();
}

bool Creature::IsPlayer() const { return owner->player == this; }

// --- Look ------------------------------------------------------------------------------------

void Creature::SetShape(uint32_t newShapeId) {
    nameFont = owner->GetFont(FontId::Small);
    ClearStep();
    elevation = 0;
    walkFrame = 0;
    groundSpeed = 100;
    moving = 0;
    moveable = 1;
    walking = 0;
    followingPath = 0;
    path.clear();
    serverSteps.clear();
    // All the positions snap to the server's, so any step in progress is dropped.
    position = drawPosition = targetPosition = goalPosition = serverPosition;
    // 4 is only the default here; ApplyOutfit below may set the facing the shape itself stands
    // for.
    direction = desiredDirection = 4;
    pendingDirection = NoDirection;
    translucent = lightOnly = 0;
    sitReady = 1;
    shapeId = newShapeId;
    ApplyOutfit();
}

void Creature::Reshape(uint32_t newShapeId, uint32_t newOutfit) {
    Shape* previous[8];
    // The old direction shapes are kept so that their images for the old outfit can be released
    // after the new ones are built.
    std::copy(std::begin(directionShapes), std::end(directionShapes), previous);
    const uint32_t previousOutfit = outfit;
    shapeId = newShapeId;
    outfit = newOutfit;
    groundSpeed = 100;
    ApplyOutfit();
    // Built before the old ones go, so that images both looks share are not made twice.
    for (Shape* shape : previous)
        if (shape) shape->ReleaseImages(previousOutfit);
}

// The shape, the eight direction shapes with the outfit's images, the facing the shape itself
// stands for, and the frames.
void Creature::ApplyOutfit() {
    Shape* shape = owner->GetShape(shapeId);
    if (!shape) owner->FatalError("Unknown shape id.");
    for (uint32_t d = 0; d < 8; ++d)
        directionShapes[d] = owner->ApplyToShape(shape->directionIds[d], outfit);
    // The facing becomes the first d whose direction shape is the base shape itself; when there is
    // none the facing stays as it was.
    for (uint32_t d = 0; d < 8; ++d) {
        if (directionShapes[d] != shape) continue;
        direction = d;
        break;
    }
    RefreshFrames();
}

void Creature::ReleaseOutfit() {
    for (Shape*& shape : directionShapes) {
        if (shape) shape->ReleaseImages(outfit);
        shape = nullptr;
    }
}

void Creature::RefreshFrames() {
    frames = nullptr;
    if (Shape* shape = directionShapes[direction & 7]) {
        // Moving comes before seated, and seated before idle.
        const AnimationSlot slot = moving ? SlotMove : seated ? SlotSeated : SlotIdle;
        const ShapeRange* range = shape->FindEntry(0);
        // frames stays null when the direction shape, entry 0 or the slot is missing; otherwise it
        // is the cell at serverPosition's x and y in the view for its floor.
        if (const ShapeAnimation* animation = range ? range->slots[slot] : nullptr)
            frames =
                animation->ViewAt(serverPosition.z)->CellAt(serverPosition.x, serverPosition.y);
    }
    ReleaseImages();
}

void Creature::SetMoving(uint8_t value) {
    moving = value;
    RefreshFrames();
}

void Creature::SetSitting(uint8_t value) {
    seated = value;
    RefreshFrames();
}

// From red-brown at 0 through yellow at 100 to green at 200; more counts as 200.
void Creature::SetHealth(uint8_t value) {
    health = std::min(value, FullHealth);
    const int32_t h = health;
    int32_t red = 180, green = 180;
    // For example 50 gives green 360 * 50 / 200 = 90 and red 180; 150 gives red (72000 - 54000) /
    // 200 = 90 and green 180; 200 gives red 0, raised to the floor of 40.
    if (h < 100) green = std::max(360 * h / 200, 40);
    else if (h > 100) red = std::max((72000 - 360 * h) / 200, 40);
    healthColour = 0xFF000028 | uint32_t(red) << 16 | uint32_t(green) << 8;
}

void Creature::SetLightShapes(const std::vector<Shape*>& shapes) {
    // The old lights are released before the new ones load; null shapes are skipped, and an empty
    // list releases them all, as the destructor does.
    for (Shape* shape : lightShapes) shape->ReleaseLights();
    lightShapes.clear();
    for (Shape* shape : shapes) {
        if (!shape) continue;
        shape->LoadLights();
        lightShapes.push_back(shape);
    }
}

void Creature::StampTime() { animationStamp = owner->frameTimeMs; }

// --- Attached things -------------------------------------------------------------------------

void Creature::AddToDirectionList(int32_t dx, int32_t dy, Thing* thing) {
    if (!thing) return;
    // The list takes ownership of the thing: offsets outside -1..1 have no cell, so the thing is
    // deleted there.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
        delete thing;
        return;
    }
    AttachedCell& cell = attached[dx + 1][dy + 1];
    cell.things.push_back(thing);
    // The thing is treated as an Item, and each of its parts is sorted into the cell's upper or
    // lower list.
    for (const auto& part : static_cast<Item*>(thing)->parts)
        (part->IsUpper() ? cell.upper : cell.lower).push_back(part.get());
    // Only the centre cell adds to the world's light things; removal checks the same condition.
    if (dx == 0 && dy == 0 && owner->world && thing->shape && thing->shape->hasLights)
        owner->world->AddLightThing(thing);
}

Thing* Creature::FindEffect(int32_t dx, int32_t dy, Thing* like) {
    if (!like || dx < -1 || dx > 1 || dy < -1 || dy > 1) return nullptr;
    const Item* wanted = static_cast<Item*>(like);
    for (Thing* thing : attached[dx + 1][dy + 1].things) {
        const Item* item = static_cast<Item*>(thing);
        // The first thing equal to `like` in shape id, kind, sub id and count is returned; `like`
        // itself need not be in the cell.
        if (item->shapeId == wanted->shapeId && item->kind == wanted->kind &&
            item->subId == wanted->subId && item->count == wanted->count)
            return thing;
    }
    return nullptr;
}

void Creature::RemoveFromDirectionList(int32_t dx, int32_t dy, Thing* thing) {
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return;
    AttachedCell& cell = attached[dx + 1][dy + 1];
    auto found = std::find(cell.things.begin(), cell.things.end(), thing);
    // A thing not found is neither removed nor deleted.
    if (found == cell.things.end()) return;
    cell.things.erase(found);
    for (const auto& part : static_cast<Item*>(thing)->parts) {
        for (auto* list : {&cell.lower, &cell.upper})
            list->erase(std::remove(list->begin(), list->end(), part.get()), list->end());
    }
    if (dx == 0 && dy == 0 && owner->world && thing->shape && thing->shape->hasLights)
        owner->world->RemoveLightThing(thing);
    delete thing;
}

void Creature::ClearAttached() {
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // Each call removes and deletes the last thing, so the loop ends once the cell is
            // empty.
            AttachedCell& cell = attached[dx + 1][dy + 1];
            while (!cell.things.empty()) RemoveFromDirectionList(dx, dy, cell.things.back());
        }
    }
}

// --- Facing ----------------------------------------------------------------------------------

void Creature::FaceStep(int32_t dx, int32_t dy) {
    uint32_t d;
    // Diagonals map dx,dy of (1,-1) to 1, (1,1) to 3, (-1,1) to 5 and (-1,-1) to 7; straight steps
    // give 0 for dy < 0, 2 for dx > 0, 4 for dy > 0 and 6 for dx < 0, and (0,0) also gives 4.
    if (dx != 0 && dy != 0) d = dx < 0 ? (dy < 0 ? 7 : 5) : (dy < 0 ? 1 : 3);
    else d = dx < 0 ? 6 : dx > 0 ? 2 : dy < 0 ? 0 : 4;
    direction = desiredDirection = d;
}

void Creature::FaceDelta(int32_t dx, int32_t dy) {
    // Only straight facings come out of this; a zero delta leaves desiredDirection as it was.
    if (dx < 0) desiredDirection = 6;
    else if (dx > 0) desiredDirection = 2;
    else if (dy < 0) desiredDirection = 0;
    else if (dy > 0) desiredDirection = 4;
    // While walking the new facing waits in desiredDirection until ApplyDesiredDirection takes it
    // at the end of the walk.
    if (walking) return;
    direction = desiredDirection;
    RefreshFrames();
}

void Creature::Turn(int32_t dir) {
    if (seated) {
        owner->AddNotification(NoteRefusal, "You cannot turn while sitting.");
        return;
    }
    const uint32_t before = direction;
    const uint32_t d = IsDirection(dir) ? uint32_t(dir) : NoDirection;  // none faces south
    FaceStep(DirectionDeltaX(d), DirectionDeltaY(d));
    // When the facing does not change, no frames are refreshed and no turn is sent.
    if (direction == before) return;
    RefreshFrames();
    SendTurn();
}

void Creature::SetDirection(int32_t dir) {
    if (!IsDirection(dir)) return;
    // While the creature cannot turn now, the facing is kept for ApplyDesiredDirection.
    if (walking || !moveable || seated) {
        desiredDirection = uint32_t(dir);
        return;
    }
    if (uint32_t(dir) == direction) return;
    direction = uint32_t(dir);
    RefreshFrames();
    SendTurn();
}

void Creature::ApplyDesiredDirection() {
    if (desiredDirection == direction || !IsDirection(int32_t(desiredDirection))) return;
    direction = desiredDirection;
    RefreshFrames();
    SendTurn();
}

uint32_t Creature::DrunkDirection(uint32_t dir) {
    // While drunk, one Random() value in six replaces the direction with a random straight one: 0,
    // 2, 4 or 6.
    if (owner->IsStatusActive(StatusDrunk) && Random() % 6 == 0) return 2 * uint32_t(Random() % 4);
    return dir;
}

// --- The player's walking --------------------------------------------------------------------

void Creature::Walk(int32_t dir) {
    if (!IsDirection(dir)) return;
    if (seated) {
        owner->AddNotification(NoteRefusal, "You cannot walk while sitting.");
        return;
    }
    owner->followTarget = nullptr;
    followingPath = 0;
    // At most two server steps may wait; a further walk is dropped.
    if (serverSteps.size() >= 2) return;
    if (pendingDirection != NoDirection) {
        // A queued step is replaced only by another direction, when not drunk, and while the
        // current step is under 24 of its 32 in both axes.
        if (uint32_t(dir) != pendingDirection && !owner->IsStatusActive(StatusDrunk) &&
            std::fabs(offsetX) < 24 && std::fabs(offsetY) < 24)
            QueueWalk(uint32_t(dir), true);
        return;
    }
    if (!moveable) {
        // Too early in the step to queue the next one.
        if (std::fabs(offsetX) < 12 && std::fabs(offsetY) < 12) return;
        // From 12 on, the next step is queued and sent ahead.
        QueueWalk(DrunkDirection(uint32_t(dir)), false);
        return;
    }
    const uint32_t d = DrunkDirection(uint32_t(dir));
    const Position target = StepFrom(position, d);
    Tile* tile = TileAt(target);
    // Blocked ground turns the creature and tells why; no ground and no stair below only turns it.
    if (HasBottomGround(tile)) {
        if (tile->IsBlockedFor(this)) {
            Turn(int32_t(d));
            owner->AddNotification(NoteRefusal, "You cannot walk there.");
            return;
        }
    } else if (!IsStair(target)) {
        Turn(int32_t(d));
        return;
    }
    SendWalk(d);
    // Under the StatusConstrained status the step is not drawn ahead: it starts when the server's
    // step arrives.
    if (!owner->IsStatusActive(StatusConstrained)) BeginStep(tile, d);
}

// Queues the step after the current one and tells the server, unless the tile refuses it.
void Creature::QueueWalk(uint32_t dir, bool replace) {
    // The queued step begins where the current one ends, so it is checked from targetPosition; a
    // refused one clears the queue again.
    pendingDirection = dir;
    if (!CanStepOnto(StepFrom(targetPosition, dir))) {
        pendingDirection = NoDirection;
        return;
    }
    Protocol* connection = owner->activeConnection;
    if (!connection) return;
    // Replacing a step already sent uses the redirect message instead of a new walk.
    if (replace) connection->SendWalkRedirect(uint8_t(dir));
    else connection->SendWalk(uint8_t(dir));
}

// Ground that does not block this creature, or a stair one floor down.
bool Creature::CanStepOnto(Position next) {
    Tile* tile = TileAt(next);
    if (HasBottomGround(tile)) return !tile->IsBlockedFor(this);
    return IsStair(next);
}

bool Creature::AutoWalk() {
    World* world = owner->world;
    if (seated || !world) return false;
    // A click on the game field chose the goal, unless the mouse or a followed creature does.
    bool haveGoal = followingPath != 0;
    Position goal = goalPosition;
    Mouse* mouse = owner->GetMouse();
    // The mouse picks the goal only with the right button held over the game field, the option on,
    // mouse walking not switched off, and the press older than MouseWalkDelayMs.
    if (mouse && KeyHeld(VK_RBUTTON) && owner->options.holdmove && !owner->mouseWalkOff &&
        owner->fieldWindow && owner->fieldWindow->HitTest(mouse->x, mouse->y) &&
        owner->frameTimeMs - mouse->rightPressTime >= MouseWalkDelayMs) {
        if (Tile* picked = world->PickThing(mouse->x, mouse->y, true, true)) {
            const Position at{picked->x, picked->y, picked->z};
            // An unwalkable picked tile may still lead down the stair checked the same way as
            // IsStair.
            const Position below{uint16_t(at.x + 1), uint16_t(at.y + 1), uint8_t(at.z - 1)};
            Tile* stair = TileAt(below);
            if (!picked->IsBlockedFor(this)) goal = at, haveGoal = true;
            else if (stair && stair->HasStairThing() && !stair->IsBlockedFor(this))
                goal = below, haveGoal = true;
        }
    }
    // Following a creature overrides a goal from a click or from the mouse.
    if (Creature* followed = owner->followTarget) {
        haveGoal = true;
        goal = followed->serverPosition;
        // On another floor the goal is where the followed creature left this floor; within one
        // tile on the same floor the goal becomes our own position, which stops the walk below.
        if (followed->serverPosition.z != serverPosition.z) {
            goal = followed->previousFloorPosition;
            Tile* here = TileAt(serverPosition);
            if (goal == serverPosition && here && here->UseFlaggedThing()) return true;
        } else if (std::abs(goal.x - serverPosition.x) <= 1 &&
                   std::abs(goal.y - serverPosition.y) <= 1) {
            goal = serverPosition;
        }
    }
    if (!haveGoal) return false;
    // Reaching the goal ends the click walk.
    if (goal == serverPosition) {
        followingPath = 0;
        return false;
    }
    goalPosition = goal;
    // WalkTo fills path; its last entry is the next direction to take.
    if (!world->WalkTo(this, goal) || path.empty()) return false;
    followingPath = 1;
    const uint32_t d = DrunkDirection(path.back());
    const Position next = StepFrom(position, d);
    Tile* tile = TileAt(next);
    if (!HasBottomGround(tile)) {
        // The server decides about a step off the ground.
        Turn(int32_t(d));
        moveable = 0;
        SendWalk(d);
        return true;
    }
    // A blocked next tile stops the walk without sending anything.
    if (tile->IsBlockedFor(this)) return false;
    SendWalk(d);
    if (!owner->IsStatusActive(StatusConstrained)) BeginStep(tile, d);
    return true;
}

// --- Server steps ----------------------------------------------------------------------------

bool Creature::Step(uint32_t dir, int8_t floorChange, uint32_t viewValue, uint32_t weatherValue,
                    uint32_t flags, uint32_t /*extra*/) {
    ServerStep entry{dir, floorChange, viewValue, weatherValue, uint8_t((flags & 0xFF) != 0)};
    // Bits 16 to 23 of flags, the forced byte in the record overload, mark an interception when
    // the creature is moving without a forced speed.
    if (((flags >> 16) & 0xFF) != 0 && !forcedSpeedOn && moving) intercepted = 1;
    serverPosition.x = uint16_t(serverPosition.x + DirectionDeltaX(dir));
    serverPosition.y = uint16_t(serverPosition.y + DirectionDeltaY(dir));
    serverPosition.z = uint8_t(serverPosition.z + floorChange);
    if (IsPlayer()) {
        // A floor change drops the selected target here and at the server.
        if (floorChange != 0) {
            owner->SelectTarget(0, nullptr);
            if (owner->activeConnection) owner->activeConnection->SendTarget(0, 0);
        }
        Tile* arrival = TileAt(serverPosition);
        // When nothing is queued and the step was drawn ahead onto a tile with things and no
        // stair, the view is rebuilt now and the step is marked so that it is not rebuilt again
        // when applied.
        if (serverSteps.empty() && !moveable && arrival && !arrival->things.empty() &&
            !arrival->HasStairThing()) {
            entry.noRebuild = 1;
            owner->world->RebuildView(uint8_t(viewValue));
        }
    }
    serverSteps.push_back(entry);
    // A step far from the player's view is still queued, but no drawing starts and false is
    // returned.
    if (owner->player && !IsNearView(serverPosition, owner->player->serverPosition)) return false;
    if (walking) {
        // A step still under way keeps drawing; the new entry waits. A step drawn to its end and
        // waiting for the server is closed here so that ProcessServerSteps can apply it.
        if (std::fabs(offsetX) < StepLength && std::fabs(offsetY) < StepLength) {
            ProcessServerSteps();
            return true;
        }
        walking = 0;
    } else {
        // An idle creature starts drawing the entry just queued.
        pendingDirection = NoDirection;
        NextStep();
    }
    ProcessServerSteps();
    return true;
}

bool Creature::Step(const StepRecord& record) {
    // The two flag bytes fill bits 0 to 15 and the forced byte bits 16 to 23, which the other
    // overload reads.
    const uint32_t flags = record.flags[0] | record.flags[1] << 8 | uint32_t(record.forced) << 16;
    const uint32_t extra = record.forcedValue | uint32_t(record.forcedFlag) << 16;
    return Step(record.direction, int8_t(record.floorChange), record.viewFloor, record.stepValue,
                flags, extra);
}

// The least the step needs: what the trace shows is not known yet.
void Creature::TraceInterception() {}

void Creature::CancelWalk() {
    const char* kind;
    // With moveable set no step is outstanding; with no server step queued, the step drawn ahead
    // is undone; with steps queued only the pending step is dropped.
    if (moveable) {
        kind = "small";
    } else if (serverSteps.empty()) {
        kind = "full";
        SetMoving(0);
        moveable = 1;
        walking = 0;
        if (World* world = owner->world) {
            // The wind and camera are moved back by the offsets drawn so far, reversing what the
            // step added.
            world->weather->AddWind(-offsetX, -offsetY);
            world->cameraX -= offsetX;
            world->cameraY -= offsetY;
        }
        ClearStep();
        position = drawPosition = targetPosition = serverPosition;
        Relist();
    } else {
        kind = "small 2";
    }
    pendingDirection = NoDirection;
    if (name == DeveloperName)
        owner->AddNotification(NoteAlert, std::string("Self - cancel walk (") + kind + ")");
}

void Creature::BeginStep(Tile* tile, uint32_t dir) {
    const int32_t dx = DirectionDeltaX(dir), dy = DirectionDeltaY(dir);
    if (!keepFacing) FaceStep(dx, dy);
    targetPosition = StepFrom(position, dir);
    stepDx = dx;
    stepDy = dy;
    // A null tile keeps the previous ground speed.
    if (tile) groundSpeed = tile->groundSpeed;
    // The speed is read once per step, so UpdateWalk uses the value from the step's start.
    stepSpeed = speed;
    stepStart = owner->frameTimeMs;
    moveable = 0;
    walking = 1;
    diagonal = dx != 0 && dy != 0;
    // The player's own tile changes once the server has the step; anyone else stands on the
    // target tile at once.
    TileOrCreate(targetPosition);
    SetMoving(1);
    PlaceOnDrawTile();
}

void Creature::UpdateWalk() {
    if (!moving) return;
    if (!walking) {
        SetMoving(0);
        return;
    }
    const uint64_t now = owner->frameTimeMs;
    const double base = diagonal ? DiagonalStepBase : StraightStepBase;
    const double factor = (forcedSpeedOn ? forcedSpeed : stepSpeed) * groundSpeed / 100.0;
    const double elapsed = double(int64_t(now - stepStart));
    // A speed of 0 from the data would never arrive: such a step ends at once.
    const double progress = factor > 0 ? std::clamp(elapsed / (base / factor), 0.0, 32.0) : 32.0;
    offsetX = float(stepDx * progress);
    offsetY = float(stepDy * progress);
    if (intercepted) TraceInterception();

    const size_t frameCount =
        frames && !frames->layers.empty() ? frames->layers.front()->keyframes.size() : 4;
    // d is the larger offset; m is its distance from 1.
    const float d = std::fabs(offsetX) > std::fabs(offsetY) ? offsetX : offsetY;
    const float m = std::fabs(d - 1);
    // With up to four frames an offset of 16 gives m = 15 and frame int(1.875) % 4 = 1; with more
    // frames it gives int(3.75) = 3.
    walkFrame = frameCount < 5 ? int32_t(m * 0.125f) % 4 : int32_t(m * 0.25f);

    if (progress < 32.0) return;
    // A forced speed lasts for one step.
    forcedSpeedOn = 0;
    if (serverSteps.empty()) {
        SetMoving(0);  // waits at the end of its step for the server
        return;
    }
    walking = 0;
    // The time spent past the step's end is carried into the next step: in the example above, 1300
    // ms elapsed against 1280 gives 20, and the next step starts 20 ms earlier.
    const int64_t overrun =
        int64_t(now) - (factor > 0 ? int64_t(base * 32 / factor) : 0) - int64_t(stepStart);
    ProcessServerSteps();
    // Only a step started by ProcessServerSteps takes the carried time.
    if (walking) stepStart -= uint64_t(overrun);
}

void Creature::ProcessServerSteps() {
    // A moveable creature has no step being drawn that a queued entry could close.
    if (moveable) return;
    // The front entry is the step being drawn; it is popped once its drawing has ended, and the
    // loop stops as soon as a new step starts.
    while (!moveable && !walking && !serverSteps.empty()) {
        World* world = owner->world;
        const bool player = IsPlayer();
        if (player && !world) return;
        const ServerStep entry = serverSteps.front();
        serverSteps.pop_front();
        if (!player) {
            ApplyServerStep(entry.direction, entry.floorChange);
            NextStep();
            continue;
        }
        // A floor change is marked as a jump of the view.
        if (entry.floorChange != 0) world->viewJumped = 1;
        ApplyServerStep(entry.direction, entry.floorChange);
        // The view is not rebuilt for a step rebuilt earlier; a floor change rebuilds only when it
        // is the last queued step.
        if (!entry.noRebuild && (entry.floorChange == 0 || serverSteps.empty()))
            world->RebuildView(uint8_t(entry.viewValue));
        NextStep();
        // The weather takes every step's value; it is marked as changed only on a floor change
        // with a new light value.
        const bool changed =
            entry.floorChange != 0 && entry.weatherValue != world->weather->lightValue;
        world->weather->Update(entry.weatherValue, changed);
    }
}

void Creature::ApplyServerStep(uint32_t dir, int8_t floorChange) {
    // Setting moveable marks the step done, which lets NextStep start another.
    moveable = 1;
    walking = 0;
    targetPosition = StepFrom(position, dir);
    targetPosition.z = uint8_t(position.z + floorChange);
    if (floorChange != 0) {
        pendingDirection = NoDirection;
        // A floor change ends the player's click walk unless it is following someone.
        if (IsPlayer() && !owner->followTarget) {
            goalPosition = position;
            followingPath = 0;
        }
        // AutoWalk sends followers on another floor to this position.
        previousFloorPosition = position;
        FinishStep();
        return;
    }
    if (IsPlayer()) {
        if (World* world = owner->world) {
            // For the player the offsets drawn so far move into the wind and the camera as the
            // position jumps a whole tile.
            world->weather->AddWind(offsetX, offsetY);
            world->cameraX += offsetX;
            world->cameraY += offsetY;
        }
    }
    offsetX = offsetY = 0;
    drawPosition = position = targetPosition;
    Relist();
}

// A floor change is done at once: the camera keeps the picture still across the jump.
void Creature::FinishStep() {
    World* world = owner->world;
    if (IsPlayer() && world) {
        // For example, going one floor down with offsets (32, 0): shift is -32, the offsets become
        // (0, -32), the camera still moves by (32, 0) and the wind by (32, 32); ClearStep then
        // zeroes the offsets.
        const float shift = float((int32_t(targetPosition.z) - int32_t(position.z)) * 32);
        offsetX += shift;
        offsetY += shift;
        world->weather->AddWind(-shift, -shift);
        world->cameraX += offsetX - shift;
        world->cameraY += offsetY - shift;
    }
    ClearStep();
    drawPosition = position = targetPosition;
    Relist();
    if (!moving) SetMoving(1);
    UpdateElevation();
}

void Creature::NextStep() {
    if (!serverSteps.empty()) {
        const ServerStep next = serverSteps.front();
        // A floor change is not drawn: with moveable and walking both 0, ProcessServerSteps
        // applies it at once.
        if (next.floorChange != 0) {
            moveable = walking = 0;
            offsetX = offsetY = 0;
            pendingDirection = NoDirection;
            return;
        }
        // The entry stays in the queue while it is drawn.
        Tile* tile = TileOrCreate(StepFrom(position, next.direction));
        BeginStep(tile, next.direction);
        pendingDirection = NoDirection;
        if (IsPlayer() && !next.noRebuild && tile && !tile->things.empty() &&
            !tile->HasBit15Thing())
            owner->world->RebuildView(uint8_t(next.viewValue));
        return;
    }
    // Other creatures stop and wait for the server.
    if (!IsPlayer()) {
        moveable = 0;
        SetMoving(0);
        return;
    }
    if (pendingDirection == NoDirection) {
        // A click walk or a followed creature takes the next step before the kept facing is
        // applied.
        if (AutoWalk()) return;
        ApplyDesiredDirection();
        SetMoving(0);
        // Holding a walking key walks on without a pause.
        if (owner->screen && owner->screen->focused) owner->screen->control->PollKeys();
        return;
    }
    const uint32_t dir = pendingDirection;
    const Position next = StepFrom(position, dir);
    pendingDirection = NoDirection;
    Tile* tile = TileAt(next);
    // A queued step over ground or onto a stair is drawn at once.
    if (HasBottomGround(tile) || IsStair(next)) {
        BeginStep(tile, dir);
        return;
    }
    // The server answers the walk request sent for the queued step.
    moveable = 0;
    // Waiting for that answer, the creature takes its kept facing and stands still.
    ApplyDesiredDirection();
    SetMoving(0);
}

void Creature::DebugDump(std::ostream& out) const {
    const World* world = owner->world;
    out << "moveable: " << int(moveable) << ", moving_to: " << int(walking)
        << ", moving: " << int(moving) << ", queue: " << serverSteps.size()
        << ", mem_dir: " << pendingDirection << " - Moving  "
        << "; height: " << elevation << "; dx: " << offsetX << ", dy: " << offsetY
        << "; camera: x: " << (world ? world->cameraX : 0)
        << ", y: " << (world ? world->cameraY : 0);
}

// --- Helpers ---------------------------------------------------------------------------------

Tile* Creature::TileAt(Position p) const {
    // Without a world there are no tiles.
    return owner->world ? owner->world->GetTile(p.Packed(), p.z) : nullptr;
}

// A missing tile is made, unless its slot holds a tile the server has put in the player's view:
// a creature walking far outside it must not take that tile's place.
Tile* Creature::TileOrCreate(Position p) const {
    World* world = owner->world;
    if (!world) return nullptr;
    if (Tile* tile = TileAt(p)) return tile;
    const Tile* occupant = world->GetTileIfExists(p.Packed(), p.z);
    const Creature* player = owner->player;
    if (occupant && (!player || IsNearView(occupant->GetPosition(), player->serverPosition)))
        return nullptr;
    return world->CreateTile(p);
}

// A creature is listed on exactly the tiles it is drawn from: as standing on the tile of its
// standing position, and while it walks among the walkers of its drawing tile.
void Creature::Relist() {
    // Without a standing tile the creature leaves the one it was listed on.
    Tile* standing = TileOrCreate(StandingPosition());
    if (standing) standing->AddCreature(this);
    else if (standingTile) standingTile->RemoveCreature(this);
    // Only a walking creature is listed among a tile's walkers.
    Tile* drawn = walking ? TileOrCreate(drawPosition) : nullptr;
    if (!drawn) {
        if (drawTile) drawTile->RemoveWalker(this);
    } else if (between) {
        drawn->AddBetweenWalker(this);
    } else {
        drawn->AddWalker(this);
    }
}

// A tile without ground can still be walked onto over a stair one floor down.
bool Creature::IsStair(Position above) const {
    const Tile* below =
        TileAt({uint16_t(above.x + 1), uint16_t(above.y + 1), uint8_t(above.z - 1)});
    return below && below->HasStairThing();
}

Position Creature::StandingPosition() const {
    // Other creatures stand on their target as soon as a step begins; the player only once
    // ApplyServerStep moves its position.
    return walking && !IsPlayer() ? targetPosition : position;
}

void Creature::ClearStep() {
    offsetX = offsetY = 0;
    stepDx = stepDy = 0;
}

void Creature::SendTurn() {
    // Without a connection the turn is kept locally and nothing is sent.
    if (owner->activeConnection) owner->activeConnection->SendTurn(uint8_t(direction));
}

void Creature::SendWalk(uint32_t dir) {
    if (owner->activeConnection) owner->activeConnection->SendWalk(uint8_t(dir));
}
