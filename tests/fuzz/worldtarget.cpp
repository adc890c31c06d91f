// The stateful target of the game state: one Core, world and game field per input, fed a long
// run of game-state messages that the input's bytes choose, as a server would send them that
// keeps to the rules most of the time and breaks them now and then. Each message is one frame,
// handed to the connection as if it had just arrived; time passes between messages, so that
// creatures are caught in mid-step. After every message and every frame drawn the world must be
// consistent, and while no hostile message has muddled the server's picture the client must hold
// exactly the creatures the server has in view, where the server has them.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/core.h"
#include "fuzz/fuzztarget.h"
#include "fuzz/gamesession.h"
#include "net/protocol.h"
#include "support/creatureworld.h"
#include "support/gamefield.h"
#include "support/serverend.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "world/creature.h"
#include "world/position.h"
#include "world/world.h"

namespace {

// Inputs of a few thousand choices: some hundreds of messages.
const size_t MaxWorldInput = 4096;
const size_t WorldAllocationLimit = 16 << 20;

// The view: 24 x 20 tiles, the player at column 11, row 9; a fresh area's top-left tile before
// its offsets, and its floor. The areas and steps carry the floor above and the one below.
const int32_t ViewColumns = 24, ViewRows = 20, PlayerColumn = 11, PlayerRow = 9;
const uint16_t AreaLeft = 0x8FF4, AreaTop = 0x8FF6;
const uint8_t AreaFloor = 128, FloorsUp = 1, FloorsDown = 1;
// Tile stream markers.
const uint8_t CreatureMarker = 252, EndMarker = 255;
// Creature steps that change floor: north-west one up, south-east one down.
const uint8_t StepUp = 16, StepDown = 32;
const uint32_t NorthWest = 7, SouthEast = 3;
// A frame's time, and the game field's place on the 800 x 600 screen.
const uint64_t FrameMs = 16;
const int32_t FieldX = 10, FieldY = 20, FieldWidth = 608, FieldHeight = 448;

// The things the server puts on tiles: ground, a seat, a ladder, a torch (a light), a chest (the
// corpse) and stairs.
const uint16_t ItemShapes[] = {
    SampleShape::Grass, SampleShape::Chair, SampleShape::Ladder, SampleShape::Torch, 153, 154};
const uint16_t CorpseShape = 153;

// The input read as a run of choices; past its end every choice is 0.
class Choices {
public:
    explicit Choices(const Bytes& bytes) : bytes_(bytes) {}
    bool Done() const { return at_ >= bytes_.size(); }
    uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    uint32_t Below(uint32_t n) { return n ? Byte() % n : 0; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    const Bytes& bytes_;
    size_t at_ = 0;
};

// One game-state message as its bytes.
struct Message {
    Bytes bytes;
    explicit Message(uint8_t op) { bytes.push_back(op); }
    Message& U8(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    Message& U16(uint16_t value) { return U8(uint8_t(value)).U8(uint8_t(value >> 8)); }
    Message& U32(uint32_t value) { return U16(uint16_t(value)).U16(uint16_t(value >> 16)); }
    Message& Text(const std::string& text) {
        U8(uint8_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // The frame of this one message: a two-byte header of the payload size less one, or four
    // bytes for a payload of 32 KiB and more.
    Bytes Frame() const { return ServerFrame(bytes); }
};

struct Rect {
    int32_t x, y, w, h;
};

// The strips of tiles a step brings into view, in the order the tile stream sends them: a row
// before a column; (left, top) is the new view's top-left tile.
std::vector<Rect> StepStrips(uint32_t direction, int32_t left, int32_t top) {
    const int32_t right = left + ViewColumns - 1, bottom = top + ViewRows - 1;
    const Rect topRow{left, top, ViewColumns, 1}, bottomRow{left, bottom, ViewColumns, 1};
    switch (direction) {
        case 0: return {topRow};
        case 1: return {topRow, Rect{right, top + 1, 1, ViewRows - 1}};
        case 2: return {Rect{right, top, 1, ViewRows}};
        case 3: return {Rect{right, top, 1, ViewRows - 1}, bottomRow};
        case 4: return {bottomRow};
        case 5: return {Rect{left, top, 1, ViewRows - 1}, bottomRow};
        case 6: return {Rect{left, top, 1, ViewRows}};
        default: return {topRow, Rect{left, top + 1, 1, ViewRows - 1}};
    }
}

std::string Where(Position p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

// The game session with the game field on screen, and without creatures: the first full area
// brings the player.
class WorldSession : public GameSession {
public:
    WorldSession() {
        world->DetachCreatures();
        player = rat = nullptr;
        padding = OpenGameField(core.get(), {FieldX, FieldY, FieldWidth, FieldHeight});
        field = padding->field;
    }
    ~WorldSession() override {
        core->fieldWindow = nullptr;
        core->RemoveWindow(field);
        delete padding;
    }

    // Hands the message to the connection as a frame just received; false once the connection
    // has ended.
    bool Take(const Message& message) {
        const Bytes frame = message.Frame();
        protocol->TakeReceived(frame.data(), frame.size());
        return Connected();
    }
    // Time passes and one frame is drawn, as the tick draws it.
    void DrawFrame(uint64_t ms) {
        core->frameTimeMs += ms;
        core->RenderFrame();
        if (core->world) core->world->RunAfterFrame();
    }
    // Where the client has a tile (the server has ground everywhere, but the client keeps only
    // what it was sent).
    bool HasTile(Position at) {
        return core->world && core->world->GetTileXY(at.x, at.y, at.z) != nullptr;
    }

    Core& GetCore() { return *core; }
    static constexpr uint32_t Player = PlayerId;

private:
    Padding* padding = nullptr;
    Field* field = nullptr;
};

// The server: its picture of the view (the player and the creatures it has told the client
// about), the messages it makes from the input's choices, and the checks after each.
class WorldRun {
public:
    WorldRun(WorldSession& session, const Bytes& input) : session_(session), choices_(input) {}

    void Play() {
        if (!FullArea()) return;
        while (!choices_.Done() && Act()) {
        }
    }

private:
    struct Known {
        uint32_t id;
        Position at;
    };

    // One action of the server (or the player, or time); false once the connection has ended.
    bool Act() {
        switch (choices_.Below(32)) {
            case 0: return FullArea();
            case 1:
            case 2:
            case 3:
            case 4: return PlayerStep();
            case 5: return PlayerFloorChange();
            case 6: return ForcedPlayerMove();
            case 7: return OwnWalk();
            case 8: return Send(Message(160));
            case 9:
            case 10:
            case 11: return Appear();
            case 12:
            case 13:
            case 14:
            case 15: return CreatureStep();
            case 16: return CreatureFloorChange();
            case 17: return ForcedCreatureStep();
            case 18: return Turn();
            case 19: return Leave();
            case 20: return Health();
            case 21: return Damage();
            case 22: return Death();
            case 23: return Number();
            case 24: return ItemOnTile(64);
            case 25: return ItemOnTile(65);
            case 26: return ItemOnTile(68);
            case 27: return AreaReRead();
            case 28: return Send(Message(34).U16(choices_.Word()));
            case 29: return Lights();
            case 30: return Pause();
            default: return Hostile();
        }
    }

    // --- The player -----------------------------------------------------------------------------

    // A fresh area about the player with new creatures around it; every creature the client
    // held goes.
    bool FullArea() {
        const bool offset = choices_.OneIn(4);
        const uint8_t offsets = offset ? choices_.Byte() : 0;
        const int32_t left = AreaLeft + (offsets & 15), top = AreaTop + (offsets >> 4);
        player_ = Position{uint16_t(left + PlayerColumn), uint16_t(top + PlayerRow), AreaFloor};
        known_.clear();
        std::vector<Known> arriving{{WorldSession::Player, player_}};
        for (uint32_t n = choices_.Below(8); n > 0; --n)
            arriving.push_back(
                {nextId_++, Position{uint16_t(left + choices_.Below(ViewColumns)),
                                     uint16_t(top + choices_.Below(ViewRows)), AreaFloor}});
        Message area(48);
        area.U32(offset ? 1 : 0);
        if (offset) area.U8(offsets);
        area.U8(0).U8(FloorsUp).U8(FloorsDown).U16(choices_.Word());
        Tiles(area, AreaFloor, {Rect{left, top, ViewColumns, ViewRows}}, arriving);
        for (size_t i = 1; i < arriving.size(); ++i) known_.push_back(arriving[i]);
        return Send(area);
    }

    // A step of the player in a direction and on to another floor: the server's centre moves,
    // the creatures it leaves out of view are forgotten, and the strips that come into view
    // arrive, with new creatures in them now and then.
    void Transition(Message& message, uint32_t direction, int32_t floorChange) {
        player_ = StepFrom(player_, direction);
        player_.z = uint8_t(player_.z + floorChange);
        known_.erase(std::remove_if(known_.begin(), known_.end(),
                                    [&](const Known& c) { return !IsNearView(c.at, player_); }),
                     known_.end());
        message.U8(0).U8(FloorsUp).U8(FloorsDown).U16(choices_.Word());
        const std::vector<Rect> strips =
            StepStrips(direction, player_.x - PlayerColumn, player_.y - PlayerRow);
        std::vector<Position> stripTiles;
        for (const Rect& strip : strips)
            for (int32_t row = 0; row < strip.h; ++row)
                for (int32_t column = 0; column < strip.w; ++column)
                    stripTiles.push_back(
                        Position{uint16_t(strip.x + column), uint16_t(strip.y + row), player_.z});
        std::vector<Known> arriving;
        for (uint32_t n = choices_.Below(4) == 0 ? 1 + choices_.Below(2) : 0; n > 0; --n)
            arriving.push_back(
                {nextId_++, stripTiles[choices_.Below(uint32_t(stripTiles.size()))]});
        Tiles(message, player_.z, strips, arriving);
        known_.insert(known_.end(), arriving.begin(), arriving.end());
    }

    bool PlayerStep() {
        // Mostly the step the player asked for.
        const uint32_t direction = ownWalk_ < 8 && choices_.OneIn(2) ? ownWalk_ : choices_.Below(8);
        ownWalk_ = NoDirection;
        Message step(56);
        step.U8(uint8_t(direction));
        Transition(step, direction, 0);
        return Send(step);
    }

    bool PlayerFloorChange() {
        const bool up = choices_.OneIn(2);
        Message step(up ? 112 : 113);
        Transition(step, up ? NorthWest : SouthEast, up ? 1 : -1);
        return Send(step);
    }

    bool ForcedPlayerMove() {
        const uint32_t direction = choices_.Below(8);
        Message move(58);
        move.U16(choices_.Word()).U8(uint8_t(direction | (choices_.OneIn(2) ? 0x80 : 0)));
        Transition(move, direction, 0);
        return Send(move);
    }

    // The player presses an arrow key: the client steps ahead of the server's answer.
    bool OwnWalk() {
        Creature* player = session_.GetCore().player;
        if (!player) return true;
        ownWalk_ = choices_.Below(8);
        player->Walk(int32_t(ownWalk_));
        ++index_;
        return CheckAndDraw("the player's own step", FrameMs);
    }

    // --- Creatures ------------------------------------------------------------------------------

    // A creature record of the sample person: outfit, health, speed, flags, name and lights.
    void Record(Message& message, uint32_t id) {
        message.U32(id).U16(SampleShape::Person).U32(choices_.OneIn(2) ? 0 : 0x0A472C53);
        message.U8(uint8_t(choices_.Below(101))).U16(uint16_t(50 + choices_.Below(250)));
        const bool flags2 = choices_.OneIn(4);
        message.U8(uint8_t((choices_.Byte() & 0x7B) | (flags2 ? 0x80 : 0)));
        if (flags2) message.U8(choices_.Byte() & 0x0B);
        message.Text("Wanderer");
        if (choices_.OneIn(4)) message.U16(SampleShape::Torch);
        message.U8(EndMarker);
    }

    // A new creature on a tile in view that the client has.
    bool Appear() {
        for (int tries = 0; tries < 3; ++tries) {
            const int8_t dx = int8_t(int32_t(choices_.Below(ViewColumns)) - PlayerColumn);
            const int8_t dy = int8_t(int32_t(choices_.Below(ViewRows)) - PlayerRow);
            const int8_t dz = choices_.OneIn(4) ? int8_t(choices_.OneIn(2) ? 1 : -1) : 0;
            const Position at{uint16_t(player_.x + dx), uint16_t(player_.y + dy),
                              uint8_t(player_.z + dz)};
            if (!session_.HasTile(at)) continue;
            const uint32_t id = nextId_++;
            Message appear(96);
            appear.U8(uint8_t(dx)).U8(uint8_t(dy)).U8(uint8_t(dz));
            Record(appear, id);
            known_.push_back({id, at});
            return Send(appear);
        }
        return true;
    }

    // Runs the action on a creature the server knows; nothing when it knows none.
    template <typename Action>
    bool WithCreature(Action action) {
        if (known_.empty()) return true;
        return action(known_[choices_.Below(uint32_t(known_.size()))].id);
    }

    Known* Find(uint32_t id) {
        for (Known& creature : known_)
            if (creature.id == id) return &creature;
        return nullptr;
    }

    void Forget(uint32_t id) {
        known_.erase(std::remove_if(known_.begin(), known_.end(),
                                    [&](const Known& c) { return c.id == id; }),
                     known_.end());
    }

    // The server moves its creature; one that leaves the view is forgotten, as the client
    // drops it.
    void Move(uint32_t id, uint32_t direction, int32_t floorChange) {
        Known* creature = Find(id);
        creature->at = StepFrom(creature->at, direction);
        creature->at.z = uint8_t(creature->at.z + floorChange);
        if (!IsNearView(creature->at, player_)) Forget(id);
    }

    bool CreatureStep() {
        return WithCreature([&](uint32_t id) {
            const uint32_t direction = choices_.Below(8);
            Move(id, direction, 0);
            return Send(Message(104).U32(id).U8(uint8_t(direction)));
        });
    }

    bool CreatureFloorChange() {
        return WithCreature([&](uint32_t id) {
            const bool up = choices_.OneIn(2);
            Move(id, up ? NorthWest : SouthEast, up ? 1 : -1);
            return Send(Message(104).U32(id).U8(up ? StepUp : StepDown));
        });
    }

    bool ForcedCreatureStep() {
        return WithCreature([&](uint32_t id) {
            const uint32_t direction = choices_.Below(8);
            Move(id, direction, 0);
            return Send(Message(107)
                            .U32(id)
                            .U16(choices_.Word())
                            .U8(uint8_t(direction | (choices_.OneIn(2) ? 0x80 : 0))));
        });
    }

    bool Turn() {
        return WithCreature(
            [&](uint32_t id) { return Send(Message(100).U32(id).U8(uint8_t(choices_.Below(8)))); });
    }

    bool Health() {
        return WithCreature(
            [&](uint32_t id) { return Send(Message(105).U32(id).U8(choices_.Byte())); });
    }

    bool Damage() {
        return WithCreature([&](uint32_t id) {
            Message damage(106);
            damage.U32(id).U8(choices_.Byte()).U8(choices_.Byte()).U16(choices_.Word());
            return Send(damage);
        });
    }

    // A floating number over the creature.
    bool Number() {
        return WithCreature([&](uint32_t id) {
            return Send(Message(194).U32(id).U8(choices_.Byte()).U16(choices_.Word()));
        });
    }

    bool Lights() {
        return WithCreature([&](uint32_t id) {
            Message lights(117);
            lights.U32(id);
            if (choices_.OneIn(2)) lights.U16(SampleShape::Torch);
            return Send(lights.U8(EndMarker));
        });
    }

    bool Leave() {
        return WithCreature([&](uint32_t id) {
            Forget(id);
            return Send(Message(98).U32(id));
        });
    }

    // The last blow, the creature going and its corpse on its tile.
    bool Death() {
        return WithCreature([&](uint32_t id) {
            const Position at = Find(id)->at;
            if (!Send(Message(106).U32(id).U8(0).U8(choices_.Byte()).U16(choices_.Word())))
                return false;
            Forget(id);
            if (!Send(Message(98).U32(id))) return false;
            if (!session_.HasTile(at)) return true;
            Message corpse(64);
            Relative(corpse, at).U8(1).U16(CorpseShape);
            return Send(corpse);
        });
    }

    // --- Tiles ----------------------------------------------------------------------------------

    Message& Relative(Message& message, Position at) {
        return message.U8(uint8_t(at.x - player_.x))
            .U8(uint8_t(at.y - player_.y))
            .U8(uint8_t(at.z - player_.z));
    }

    // A thing enters (64), leaves (65) or is replaced (68) on a tile in view that the client has.
    bool ItemOnTile(uint8_t op) {
        const Position at{uint16_t(player_.x - PlayerColumn + int32_t(choices_.Below(ViewColumns))),
                          uint16_t(player_.y - PlayerRow + int32_t(choices_.Below(ViewRows))),
                          uint8_t(player_.z + int32_t(choices_.Below(3)) - 1)};
        if (!session_.HasTile(at)) return true;
        Message message(op);
        Relative(message, at).U8(uint8_t(choices_.Below(op == 64 ? 5 : 3)));
        if (op != 65) message.U16(ItemShapes[choices_.Below(std::size(ItemShapes))]);
        return Send(message);
    }

    // The server sends the whole view again, with the creatures left as they are (111).
    bool AreaReRead() {
        Message modify(111);
        modify.U8(FloorsUp).U8(FloorsDown);
        Tiles(modify, player_.z,
              {Rect{player_.x - PlayerColumn, player_.y - PlayerRow, ViewColumns, ViewRows}}, {});
        return Send(modify);
    }

    // The tile stream over the floors from `base` up, then below it down, each position with
    // ground and the arriving creatures that stand there.
    void Tiles(Message& message, uint8_t base, const std::vector<Rect>& rects,
               const std::vector<Known>& arriving) {
        std::vector<int32_t> floors;
        for (int32_t z = base; z <= base + FloorsUp; ++z) floors.push_back(z);
        for (int32_t z = base - 1; z >= base - FloorsDown; --z) floors.push_back(z);
        for (int32_t z : floors)
            for (const Rect& rect : rects)
                for (int32_t row = 0; row < rect.h; ++row)
                    for (int32_t column = 0; column < rect.w; ++column) {
                        const Position at{uint16_t(rect.x + column), uint16_t(rect.y + row),
                                          uint8_t(z)};
                        message.U16(SampleShape::Grass);
                        for (const Known& creature : arriving) {
                            if (creature.at != at) continue;
                            message.U8(CreatureMarker);
                            Record(message, creature.id);
                        }
                        message.U8(EndMarker);
                    }
    }

    // --- Time and hostility ---------------------------------------------------------------------

    bool Pause() {
        const uint64_t ms = uint64_t(choices_.Byte()) * 4;
        for (uint32_t frames = 1 + choices_.Below(4); frames > 0; --frames)
            if (!CheckAndDraw("a pause", ms)) return false;
        return true;
    }

    // What a server should not send: a creature it never told of, the player's id in a
    // creature's step, a step in no direction, a creature twice, a tile the client lacks, or a
    // message of random bytes. Those that the client survives leave the server's picture
    // unsure, so only the consistency of the world is checked after them.
    bool Hostile() {
        const uint32_t unknown = nextId_ + 1000;
        switch (choices_.Below(6)) {
            case 0: {
                const uint8_t ops[] = {100, 104, 105, 106, 107, 98};
                return Send(Message(ops[choices_.Below(6)]).U32(unknown).U32(0));
            }
            case 1: return Send(Message(104).U32(WorldSession::Player).U8(choices_.Byte()));
            case 2:
                return WithCreature([&](uint32_t id) {
                    unsure_ = true;
                    return Send(Message(104).U32(id).U8(uint8_t(8 + choices_.Below(248))));
                });
            case 3: {
                Message twice(96);
                twice.U8(0).U8(0).U8(0);
                Record(twice, known_.empty() ? WorldSession::Player : known_.front().id);
                return Send(twice);
            }
            case 4: {
                Message nowhere(96);
                nowhere.U8(uint8_t(choices_.Byte() | 0x40)).U8(choices_.Byte()).U8(0);
                Record(nowhere, nextId_++);
                unsure_ = true;
                return Send(nowhere);
            }
            default: {
                const uint8_t ops[] = {48, 56,  58,  64,  65,  68,  96,
                                       98, 100, 104, 107, 111, 112, 113};
                Message noise(ops[choices_.Below(std::size(ops))]);
                for (uint32_t n = choices_.Below(12); n > 0; --n) noise.U8(choices_.Byte());
                unsure_ = true;
                return Send(noise);
            }
        }
    }

    // --- Checks ---------------------------------------------------------------------------------

    // Delivers one message, then checks and draws a frame; false once the connection ended.
    bool Send(const Message& message) {
        ++index_;
        if (!session_.Take(message)) return false;
        return CheckAndDraw("op " + std::to_string(message.bytes[0]),
                            FrameMs + choices_.Below(4) * FrameMs);
    }

    bool CheckAndDraw(const std::string& what, uint64_t ms) {
        Check(what);
        session_.DrawFrame(ms);
        Check(what + ", then a frame");
        return true;
    }

    void Check(const std::string& what) {
        const World* world = session_.GetCore().world;
        if (!world) Fail(what, "the world is gone");
        const std::string broken = world->CheckConsistency();
        if (!broken.empty()) Fail(what, broken);
        if (!unsure_) Agree(what, *world);
    }

    // The client holds exactly the creatures the server has in view, where the server has them.
    void Agree(const std::string& what, const World& world) {
        const Creature* player = session_.GetCore().player;
        if (!player) Fail(what, "the client has no player");
        if (player->serverPosition != player_)
            Fail(what, "the client has the player at " + Where(player->serverPosition) +
                           ", the server at " + Where(player_));
        for (const Known& known : known_) {
            const Creature* creature = world.GetCreature(known.id);
            if (!creature)
                Fail(what, "the client lost creature " + std::to_string(known.id) +
                               ", which the server has in view at " + Where(known.at));
            if (creature->serverPosition != known.at)
                Fail(what, "the client has creature " + std::to_string(known.id) + " at " +
                               Where(creature->serverPosition) + ", the server at " +
                               Where(known.at));
        }
        if (world.creatures.size() != known_.size() + 1)
            for (const Creature* creature : world.creatures)
                if (creature != player && !Find(creature->id))
                    Fail(what, "the client holds creature " + std::to_string(creature->id) +
                                   " at " + Where(creature->serverPosition) +
                                   ", which the server has out of view");
    }

    [[noreturn]] void Fail(const std::string& what, const std::string& broken) {
        throw FuzzFailure("message " + std::to_string(index_) + " (" + what + "): " + broken);
    }

    WorldSession& session_;
    Choices choices_;
    Position player_;
    std::vector<Known> known_;
    uint32_t nextId_ = 1;
    uint32_t ownWalk_ = NoDirection;
    bool unsure_ = false;
    uint32_t index_ = 0;
};

class WorldTarget : public FuzzTarget {
public:
    void Run(const Bytes& input) override {
        KeepPlatform keep;
        WorldSession session;
        WorldRun(session, input).Play();
        CheckOpenBoxes(session.GetCore());
    }
};

}  // namespace

void AddWorldTargets(std::vector<TargetInfo>& targets) {
    targets.push_back({"world", MaxWorldInput, WorldAllocationLimit,
                       [] { return std::make_unique<WorldTarget>(); }});
}
