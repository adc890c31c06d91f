// Requests of the game state about the map and its things: walking, turning, targets, pushing,
// sitting, using, moving, opening and looking at items.
#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "world/creature.h"

// Without a player there is no position to measure from, so the result is empty and every caller
// then sends nothing; otherwise x, y and z are taken relative to the player's position by
// OffsetFrom.
std::optional<TileOffset> Protocol::OffsetFromPlayer(int32_t x, int32_t y, int32_t z) const {
    if (!core->player) return std::nullopt;
    return OffsetFrom(core->player->position, x, y, z);
}

// A count goes out only for a known, stackable shape, and it is taken from the drag state
// (core->drag.moveCount). The drag therefore has to hold the amount before any move request is
// sent. For an unknown or unstackable shape the optional stays empty, and that empty value is what
// the move requests pass on.
std::optional<Var15> Protocol::MoveCount(uint16_t shapeId) const {
    const Shape* shape = core->GetShape(shapeId);
    if (!shape || !shape->stackable) return std::nullopt;
    return Var15{core->drag.moveCount};
}

// Adds one entry per look request, in the order the requests go out. Each entry holds the mouse
// position at that moment, or 0,0 when there is no mouse.
void Protocol::AddPendingLook() {
    const Mouse* mouse = core->GetMouse();
    pendingLooks.push_back(mouse ? PendingLook{mouse->x, mouse->y} : PendingLook{0, 0});
}

// --- Movement, stance and targets ---------------------------------------------------------------

// Walking, redirecting and turning, like speech in the main channel, go into a running
// recording right before they are sent: nothing reaches the connection in between, so recording
// them before or after sending keeps the recording's order of events.
void Protocol::SendWalk(uint8_t direction) {
    // MakeRequest builds the message without sending it, so the one message can be recorded and
    // then flushed.
    NetworkMessage message = MakeRequest(32, direction);
    RecordClientMessage(message);
    flush(message);
}

// Same build, record and flush sequence as SendWalk, under its own opcode.
void Protocol::SendWalkRedirect(uint8_t direction) {
    NetworkMessage message = MakeRequest(33, direction);
    RecordClientMessage(message);
    flush(message);
}

// Turning is recorded too, like walking.
void Protocol::SendTurn(uint8_t direction) {
    NetworkMessage message = MakeRequest(40, direction);
    RecordClientMessage(message);
    flush(message);
}

// The mode byte goes ahead of the creature id.
void Protocol::SendTarget(uint8_t mode, uint32_t creatureId) { Send(51, mode, creatureId); }

// Pushes a creature onto a tile given as a full offset, floor included.
void Protocol::SendPushCreature(uint32_t creatureId, TileOffset target) {
    Send(121, creatureId, target);
}

// Pushes a creature toward another creature, named by its id instead of a tile.
void Protocol::SendPushToCreature(uint32_t creatureId, uint32_t targetId) {
    Send(123, creatureId, targetId);
}

// The bool goes out as one byte: 1 to sit down, 0 to stand up.
void Protocol::SendSit(bool sitDown) { Send(162, uint8_t(sitDown)); }

// --- Items: using, moving, opening --------------------------------------------------------------

void Protocol::SendMoveMapToMap(TileOffset source, uint8_t stackIndex, TileOffset target,
                                uint16_t shapeId) {
    // A thing dropped back onto its own tile does not move.
    if (OffsetByte(source.dx) == OffsetByte(target.dx) &&
        OffsetByte(source.dy) == OffsetByte(target.dy) && OffsetByte(target.dz) == 0)
        return;
    // Reached only when the target differs in dx or dy, or lies on another floor. For example,
    // source (1,0) to target (1,0,1) is sent, while target (1,0,0) is not. The source goes as a
    // planar offset, the target with its floor, and the count only for stackable shapes.
    Send(48, PlanarOffset{source}, stackIndex, target, shapeId, MoveCount(shapeId));
}

// Uses and opens on the map name no floor.
void Protocol::SendUseMapItem(int32_t x, int32_t y, uint8_t stackIndex, uint16_t shapeId) {
    // The leading zero byte comes before the planar offset, the same layout as the slot use (op
    // 80) and the two opens (ops 166, 167).
    if (const auto at = OffsetFromPlayer(x, y, 0))
        Send(49, uint8_t(0), PlanarOffset{*at}, stackIndex, shapeId);
}

// Both ends are planar. Both shape ids go last, the used item's first.
void Protocol::SendUseMapOnMap(TileOffset source, uint8_t stackIndex, TileOffset target,
                               uint16_t usedShapeId, uint16_t targetShapeId) {
    Send(50, PlanarOffset{source}, stackIndex, PlanarOffset{target}, usedShapeId, targetShapeId);
}

// The slot item is named by its container index and slot, then the target creature.
void Protocol::SendUseSlotItemOnCreature(uint8_t container, uint8_t slot, uint32_t creatureId,
                                         uint16_t shapeId) {
    Send(77, container, slot, creatureId, shapeId);
}

// A map item used on a creature carries its stack index to pick the thing on the tile.
void Protocol::SendUseMapItemOnCreature(TileOffset source, uint8_t stackIndex, uint32_t creatureId,
                                        uint16_t shapeId) {
    Send(78, PlanarOffset{source}, stackIndex, creatureId, shapeId);
}

// Same leading zero byte as the map use (op 49).
void Protocol::SendUseSlotItem(uint8_t container, uint8_t slot, uint16_t shapeId) {
    Send(80, uint8_t(0), container, slot, shapeId);
}

void Protocol::SendUseSlotOnSlot(uint8_t sourceContainer, uint8_t sourceSlot,
                                 uint8_t targetContainer, uint8_t targetSlot, uint16_t usedShapeId,
                                 uint16_t targetShapeId) {
    Send(81, sourceContainer, sourceSlot, targetContainer, targetSlot, usedShapeId, targetShapeId);
}

void Protocol::SendUseSlotOnMap(uint8_t sourceContainer, uint8_t sourceSlot, TileOffset target,
                                uint16_t usedShapeId, uint16_t targetShapeId) {
    Send(82, sourceContainer, sourceSlot, PlanarOffset{target}, usedShapeId, targetShapeId);
}

void Protocol::SendUseMapOnSlot(TileOffset source, uint8_t stackIndex, uint8_t targetContainer,
                                uint8_t targetSlot, uint16_t usedShapeId, uint16_t targetShapeId) {
    Send(83, PlanarOffset{source}, stackIndex, targetContainer, targetSlot, usedShapeId,
         targetShapeId);
}

// The container requests name only the container index.
void Protocol::SendContainerClose(uint8_t container) { Send(84, container); }
void Protocol::SendContainerUp(uint8_t container) { Send(85, container); }
void Protocol::SendContainerStack(uint8_t container) { Send(86, container); }

// Like every move request, this one ends with the stack count from MoveCount.
void Protocol::SendMoveMapToSlot(TileOffset source, uint8_t stackIndex, uint8_t targetContainer,
                                 uint8_t targetSlot, uint16_t shapeId) {
    Send(112, PlanarOffset{source}, stackIndex, targetContainer, targetSlot, shapeId,
         MoveCount(shapeId));
}

// Unlike the use requests, the map target of a move keeps its floor.
void Protocol::SendMoveSlotToMap(uint8_t sourceContainer, uint8_t sourceSlot, TileOffset target,
                                 uint16_t shapeId) {
    Send(113, sourceContainer, sourceSlot, target, shapeId, MoveCount(shapeId));
}

void Protocol::SendMoveSlotToSlot(uint8_t sourceContainer, uint8_t sourceSlot,
                                  uint8_t targetContainer, uint8_t targetSlot, uint16_t shapeId) {
    Send(114, sourceContainer, sourceSlot, targetContainer, targetSlot, shapeId,
         MoveCount(shapeId));
}

void Protocol::SendUseCancel() { Send(132); }

// Unlike the plain use, this request takes z and sends the full offset, floor included.
void Protocol::SendUseWithMap(int32_t x, int32_t y, int32_t z, uint8_t stackIndex,
                              uint16_t shapeId) {
    if (const auto at = OffsetFromPlayer(x, y, z)) Send(133, *at, stackIndex, shapeId);
}

void Protocol::SendUseWithSlot(uint8_t container, uint8_t slot, uint16_t shapeId) {
    Send(134, container, slot, shapeId);
}

void Protocol::SendUseOnCreature(uint32_t creatureId) { Send(135, creatureId); }

// Same layout as the map use (op 49), under the open opcode.
void Protocol::SendOpenMapItem(int32_t x, int32_t y, uint8_t stackIndex, uint16_t shapeId) {
    if (const auto at = OffsetFromPlayer(x, y, 0))
        Send(166, uint8_t(0), PlanarOffset{*at}, stackIndex, shapeId);
}

void Protocol::SendOpenSlotItem(uint8_t container, uint8_t slot, uint16_t shapeId) {
    Send(167, uint8_t(0), container, slot, shapeId);
}

// --- Looking at things --------------------------------------------------------------------------

void Protocol::SendLookMapItem(int32_t x, int32_t y, int32_t z, uint8_t stackIndex,
                               uint16_t shapeId) {
    // Without a player nothing is sent and no pending look is added. This keeps the pending looks
    // in step with the looks actually sent.
    const auto at = OffsetFromPlayer(x, y, z);
    if (!at) return;
    Send(163, *at, stackIndex, shapeId);
    AddPendingLook();
}

// Each look request adds exactly one pending look after it is sent.
void Protocol::SendLookSlotItem(uint8_t container, uint8_t slot, uint16_t shapeId) {
    Send(164, container, slot, shapeId);
    AddPendingLook();
}

void Protocol::SendLookCreature(uint32_t creatureId) {
    Send(165, creatureId);
    AddPendingLook();
}

// The entry index goes as a Varint, as in the shop sale (op 219).
void Protocol::SendLookShopItem(uint16_t shapeId, uint32_t entryIndex) {
    Send(217, shapeId, Varint{entryIndex});
    AddPendingLook();
}
