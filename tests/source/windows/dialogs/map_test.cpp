// The world map window on an in-memory atlas (a world map of one 2000 x 1500 page showing the
// world from (1000, 1000), one pixel a tile): its point transforms and scroll limits, the wheel,
// the markers and what the server hears of them, the hit test and the menus.
#include "windows/dialogs/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/mappart.h"
#include "core/core.h"
#include "core/gameaccount.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/mapwindow.h"
#include "support/menurows.h"
#include "support/packbytes.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/testcore.h"
#include "windows/dialogs/marker.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t WheelNotch = 120;

// The screen point over a page point at the map's zoom and scroll.
void ScreenOf(const Map& map, float px, float py, int32_t& sx, int32_t& sy) {
    sx = map.x + map.view.x + int32_t(px / map.zoom - map.scroll.x);
    sy = map.y + map.view.y + int32_t(py / map.zoom - map.scroll.y);
}

std::vector<std::string> Labels(const Action& menu) {
    std::vector<std::string> labels;
    for (const Action::Entry& entry : menu.entries) labels.push_back(entry.label);
    return labels;
}

class MapWindow : public MapWindowTest {
protected:
    Action* MenuAt(Map& map, int32_t sx, int32_t sy) {
        map.OnRightClick(sx, sy);
        return core->Find<Action>();
    }
};

TEST_F(MapWindow, OpensCentredOnThePlayerAndDraws) {
    Atlas(2000, 1500, 1700, 1500);
    Map* map = Open();
    EXPECT_EQ(map->width, 700);
    EXPECT_EQ(map->height, 500);
    EXPECT_EQ(map->view.w, 690);
    EXPECT_EQ(map->view.h, 473);
    EXPECT_EQ(map->name, "Veltor");
    EXPECT_EQ(map->zoom, 1.0f);
    EXPECT_EQ(map->follow, 0);
    // The player's page point (700, 500) at the middle of the view.
    EXPECT_EQ(map->baseScroll.x, 700 - 345);
    EXPECT_EQ(map->baseScroll.y, 500 - 236);
    map->Paint();
    RecordingDriver::Take();
    map->Draw();
    // The player's cross at its page point, the middle of the view: two black bars and a green
    // square.
    const int32_t cx = 700, cy = 500;
    const auto rect = [](int32_t rx, int32_t ry, int32_t w, int32_t h, const char* colour) {
        return "FillRect(" + std::to_string(rx) + "," + std::to_string(ry) + "," +
               std::to_string(w) + "," + std::to_string(h) + "," + colour;
    };
    const std::vector<std::string> expected = {rect(cx - 2, cy - 3, 5, 7, "0xFF000000"),
                                               rect(cx - 3, cy - 2, 7, 5, "0xFF000000"),
                                               rect(cx - 2, cy - 2, 5, 5, "0xC096E61E")};
    std::vector<std::string> cross;
    for (const std::string& call : RecordingDriver::Take())
        for (const std::string& part : expected)
            if (call.rfind(part, 0) == 0) cross.push_back(part);
    EXPECT_EQ(cross, expected);
}

TEST_F(MapWindow, ScreenPointsBecomePagePointsAtTheZoom) {
    Atlas(2000, 1500);
    Map* map = Open();
    map->scroll = {10, 20};
    const int32_t sx = map->x + map->view.x + 100, sy = map->y + map->view.y + 50;
    for (const float zoom : {1.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        map->zoom = zoom;
        const MapPoint page = map->ScreenToPage(sx, sy);
        EXPECT_FLOAT_EQ(page.x, 110 * zoom);
        EXPECT_FLOAT_EQ(page.y, 70 * zoom);
    }
}

TEST_F(MapWindow, APageSmallerThanTheViewNeverScrolls) {
    Atlas(300, 200);
    Map* map = Open();
    const int32_t cx = map->x + 300, cy = map->y + 200;
    for (const int32_t d : {-400, -1, 1, 400}) {
        SCOPED_TRACE(d);
        map->OnMouseDown(cx, cy);
        EXPECT_EQ(map->draggingMap, 1);
        map->OnMouseUp(cx + d, cy - d);
        EXPECT_EQ(map->baseScroll.x, 0);
        EXPECT_EQ(map->baseScroll.y, 0);
        const MapPoint drawn = map->ClampScroll({float(d), float(-d)}, false);
        EXPECT_EQ(drawn.x, 0);
        EXPECT_EQ(drawn.y, 0);
    }
}

TEST_F(MapWindow, ADragScrollsWithinThePage) {
    Atlas(2000, 1500);
    Map* map = Open();
    map->baseScroll = map->scroll = {100, 100};
    const int32_t cx = map->x + 300, cy = map->y + 200;
    map->OnMouseDown(cx, cy);
    map->OnMouseUp(cx - 50, cy + 30);
    EXPECT_EQ(map->baseScroll.x, 150);
    EXPECT_EQ(map->baseScroll.y, 70);
    map->OnMouseDown(cx, cy);
    map->OnMouseUp(cx - 5000, cy - 5000);
    EXPECT_EQ(map->baseScroll.x, 2000 - 690);
    EXPECT_EQ(map->baseScroll.y, 1500 - 473);

    // While drawing the limit is the exact quotient; at a release it is truncated first.
    map->zoom = 1.5f;
    EXPECT_FLOAT_EQ(map->ClampScroll({5000, 0}, false).x, 2000 / 1.5f - 690);
    EXPECT_EQ(map->ClampScroll({5000, 0}, true).x, 1333 - 690);
}

TEST_F(MapWindow, TheWheelZoomsAboutThePointerWithinItsLimits) {
    Atlas(4000, 3000);
    Map* map = Open();
    map->baseScroll = map->scroll = {800, 600};
    const int32_t mx = map->x + map->view.x + 200, my = map->y + map->view.y + 100;
    const MapPoint before = map->ScreenToPage(mx, my);
    map->OnWheel(mx, my, -WheelNotch);
    EXPECT_FLOAT_EQ(map->zoom, 1.12f);
    const MapPoint after = map->ScreenToPage(mx, my);
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);

    for (int i = 0; i < 10; ++i) map->OnWheel(mx, my, -WheelNotch);
    EXPECT_EQ(map->zoom, map->maxZoom);
    const MapPoint atMax = map->baseScroll;
    map->OnWheel(mx, my, -WheelNotch);
    EXPECT_EQ(map->baseScroll.x, atMax.x);
    for (int i = 0; i < 20; ++i) map->OnWheel(mx, my, WheelNotch);
    EXPECT_EQ(map->zoom, map->minZoom);
    // The option turns the wheel around.
    core->options.inverse = 1;
    map->OnWheel(mx, my, WheelNotch);
    EXPECT_FLOAT_EQ(map->zoom, 0.56f);
}

// Opening near the page's edge: the view would show past it by an overshoot per axis, and the
// larger of the two (signed, as a share of half the view) lowers the zoom by twice as much. An
// overshoot past the far edge alone is negative and leaves the zoom as it is.
TEST_F(MapWindow, OpeningNearAnEdgeChangesTheZoomByTheOvershoot) {
    const struct {
        const char* name;
        uint16_t px, py;  // the player's page point
        float zoom;
    } cases[] = {
        {"middle", 1000, 750, 1.0f},
        {"near the left edge", 300, 750, 1.0f - 2 * 45.0f / 345},
        {"near the top edge", 1000, 200, 1.0f - 2 * 36.0f / 236},
        {"both, the left more", 300, 220, 1.0f - 2 * 45.0f / 345},
        {"far at the left edge", 50, 750, 0.5f},
        {"past the right edge only", 1900, 750, 1.0f},
        // Past both far edges: the smaller overshoot (in share of half the view) zooms out.
        {"past both far edges", 1700, 1300, 1.0f + 2 * 45.0f / 345},
        {"far in the far corner", 1990, 1490, 1.5f},
    };
    Atlas(2000, 1500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver->selection.x = uint16_t(WorldX0 + c.px);
        driver->selection.y = uint16_t(WorldY0 + c.py);
        Map* map = Open();
        EXPECT_NEAR(map->zoom, c.zoom, 1e-5);
        EXPECT_EQ(map->follow, 0);
        // The player stands in the view, at the new zoom.
        const float sx = c.px / map->zoom - map->baseScroll.x,
                    sy = c.py / map->zoom - map->baseScroll.y;
        EXPECT_GE(sx, 0);
        EXPECT_LT(sx, map->view.w);
        EXPECT_GE(sy, 0);
        EXPECT_LT(sy, map->view.h);
        core->RemoveWindow(map);
    }
}

TEST_F(MapWindow, FiveHundredMarkersAreTheLimit) {
    MapPart& part = Atlas(2000, 1500);
    Map* map = Open();
    for (uint16_t id = 1; id < 500; ++id) part.markers.push_back(Label(id, 0, 0, 1, ""));
    map->AddMarker(uint32_t(map->x + 100), uint32_t(map->y + 100), "Last", 2);
    ASSERT_EQ(part.markers.size(), 500u);
    EXPECT_EQ(part.markers.back().id, 500);
    EXPECT_EQ(ShownMessage(), "");
    Sent();

    map->AddMarker(uint32_t(map->x + 100), uint32_t(map->y + 100), "Over", 2);
    EXPECT_EQ(part.markers.size(), 500u);
    EXPECT_EQ(ShownMessageTitle(), "Map Marker");
    EXPECT_EQ(ShownMessage(), "You've reached the limit of 500 markers.");
    EXPECT_TRUE(Sent().empty());

    map->RemoveMarker(7);
    map->AddMarker(uint32_t(map->x + 100), uint32_t(map->y + 100), "Again", 2);
    EXPECT_EQ(part.markers.back().id, 7);
}

TEST_F(MapWindow, TheServerHearsOfMarkersInWorldCoordinates) {
    MapPart& part = Atlas(2000, 1500);
    Map* map = Open();
    map->baseScroll = map->scroll = {100, 50};
    const int32_t sx = map->x + map->view.x + 30, sy = map->y + map->view.y + 40;
    map->AddMarker(uint32_t(sx), uint32_t(sy), "Cave", 2);
    ASSERT_EQ(part.markers.size(), 1u);
    EXPECT_EQ(part.markers[0].x, 130);
    EXPECT_EQ(part.markers[0].y, 90);
    EXPECT_EQ(Sent(), std::vector<Bytes>{MarkerRequest(1, 1130, 1090, 2, "Cave")});

    map->EditMarker(1, "Dock", 6);
    EXPECT_EQ(part.markers[0].text, "Dock");
    EXPECT_EQ(part.markers[0].icon, 6);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{73, 1}, MarkerRequest(1, 1130, 1090, 6, "Dock")}));

    // An unknown id: editing does nothing, removing still tells the server.
    map->EditMarker(9, "None", 3);
    map->RemoveMarker(9);
    EXPECT_EQ(Sent(), std::vector<Bytes>{(Bytes{73, 9})});
    EXPECT_EQ(part.markers.size(), 1u);
    EXPECT_EQ(map->FindMarker(9).id, uint16_t(-1));
    EXPECT_EQ(map->FindMarker(1).text, "Dock");
    // Ids past 255 travel as their low byte: the server reads one.
    map->RemoveMarker(300);
    EXPECT_EQ(Sent(), std::vector<Bytes>{(Bytes{73, 44})});
}

TEST_F(MapWindow, OnlyIconKindsAreHit) {
    MapPart& part = Atlas(2000, 1500);
    core->options.smarkers = core->options.sjournal = 1;
    Map* map = Open();
    map->baseScroll = map->scroll = {0, 0};
    int32_t sx = 0, sy = 0;
    ScreenOf(*map, 200, 200, sx, sy);
    for (const uint8_t kind : {0, 240, 255}) {
        SCOPED_TRACE(int(kind));
        part.markers = {Label(3, 200, 200, kind, "Custom")};
        part.journalMarkers = {Label(1, 200, 200, kind, "Quest", 1)};
        part.labels = {Label(0, 200, 200, kind, "Town")};
        EXPECT_EQ(int16_t(map->PickAt(sx, sy).id), -1);
    }
    part.markers = {Label(3, 200, 200, 5, "Custom")};
    EXPECT_EQ(map->PickAt(sx, sy).text, "Custom");
    // Hidden custom markers leave the journal's; the atlas icons answer whatever the option.
    core->options.smarkers = 0;
    part.journalMarkers = {Label(1, 200, 200, 4, "Quest", 1)};
    EXPECT_EQ(map->PickAt(sx, sy).text, "Quest");
    core->options.sjournal = 0;
    core->options.stowns = 0;
    part.labels = {Label(0, 200, 200, 4, "Shrine")};
    EXPECT_EQ(map->PickAt(sx, sy).text, "Shrine");
}

// The icon under the pointer shows its text in a box above it: a journal marker's with a green
// bullet. Custom and journal markers answer only while shown; with neither shown, or with a
// menu over the map, there is no box.
TEST_F(MapWindow, TheTooltipNamesTheIconUnderThePointer) {
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
    core->render->LoadFonts();
    MapPart& part = Atlas(2000, 1500);
    const std::string White = MakeColorCode(0xFF, 0xFF, 0xFF, 0xE0);
    const std::string Bullet = MakeColorCode(0xAA, 0xE0, 0xAA, 0xE0) + "\x95  ";
    const struct {
        const char* name;
        bool custom, journal, atlas;  // which lists hold an icon under the pointer
        uint8_t smarkers, sjournal;
        uint32_t onTop;    // the type of a window over the map, or 0
        std::string text;  // empty: no box
    } cases[] = {
        {"custom marker", true, true, true, 1, 1, 0, White + "Cave"},
        {"journal marker", false, true, true, 1, 1, 0, Bullet + White + "Mill"},
        {"custom markers hidden", true, true, false, 0, 1, 0, Bullet + White + "Mill"},
        {"atlas icon, journal shown", false, false, true, 0, 1, 0, White + "Shrine"},
        {"nothing shown", true, true, true, 0, 0, 0, ""},
        {"a menu on top", true, false, false, 1, 1, WindowType::Action, ""},
        {"the marker dialog on top", true, false, false, 1, 1, WindowType::Marker, ""},
        {"a message box on top", true, false, false, 1, 1, WindowType::Message, White + "Cave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        part.markers.clear();
        part.journalMarkers.clear();
        part.labels.clear();
        if (c.custom) part.markers = {Label(3, 300, 200, 5, "Cave")};
        if (c.journal) part.journalMarkers = {Label(1, 300, 200, 4, "Mill", 1)};
        if (c.atlas) part.labels = {Label(0, 300, 200, 7, "Shrine")};
        core->options.smarkers = c.smarkers;
        core->options.sjournal = c.sjournal;
        Map* map = Open();
        map->baseScroll = map->scroll = {100, 50};
        int32_t sx = 0, sy = 0;
        ScreenOf(*map, 300, 200, sx, sy);
        core->screen->mouse->x = sx;
        core->screen->mouse->y = sy;
        Window* menu = nullptr;
        if (c.onTop == WindowType::Action) {
            auto* action = new Action(core, map, "", 0);
            action->AddEntry(0, "-");
            action->Open(sx + 40, sy + 40);
            menu = core->AddWindow(action);
        } else if (c.onTop == WindowType::Marker) {
            menu = core->AddWindow(new Marker(core, sx + 40, sy + 40));
        } else if (c.onTop == WindowType::Message) {
            menu = core->AddWindow(new Message(core, "Map", "Far away.", 0));
        }
        RecordingDriver::Take();
        map->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        std::vector<std::string> boxes;
        for (const std::string& call : log)
            if (call.rfind("FillRect(", 0) == 0 && call.find(",28,0xA0000000") != std::string::npos)
                boxes.push_back(call.substr(0, call.find(",0xA0000000")));
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // The box is centred over the icon and stands above it.
            const int32_t w = map->font->MeasureText(c.text);
            const int32_t left = map->x + map->view.x - 100 + 300 - w / 2 - 12;
            const int32_t top = map->y + map->view.y - 50 + 200 - 28 - 16;
            EXPECT_EQ(boxes, std::vector<std::string>{"FillRect(" + std::to_string(left) + "," +
                                                      std::to_string(top) + "," +
                                                      std::to_string(w + 25) + ",28"});
        }
        if (menu) core->RemoveWindow(menu);
        core->RemoveWindow(map);
    }
}

// The tooltip's text, drawn 12 pixels right of the box's left and 8 below its top: a journal
// marker's begins with a green bullet (0xAA, 0xE0, 0xAA, alpha 0xE0) and two spaces, then every
// text is white (alpha 0xE0). The box is framed in 0x2CFFFFFF.
TEST_F(MapWindow, TheTooltipWritesAJournalMarkerAfterAGreenBullet) {
    core->AddFont(FontId::Small, MakeTestFont(core, FontId::Small));
    MapPart& part = Atlas(2000, 1500);
    core->options.smarkers = core->options.sjournal = 1;
    const struct {
        const char* name;
        MapLabel record;
        std::vector<std::pair<std::string, uint32_t>> runs;  // text and colour
    } cases[] = {
        {"journal marker",
         Label(1, 300, 200, 4, "Mill", 1),
         {{"\x95  ", 0xE0AAE0AA}, {"Mill", 0xE0FFFFFF}}},
        {"custom marker", Label(3, 300, 200, 5, "Cave"), {{"Cave", 0xE0FFFFFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        part.markers.clear();
        part.journalMarkers.clear();
        (c.record.flag ? part.journalMarkers : part.markers) = {c.record};
        Map* map = Open();
        map->baseScroll = map->scroll = {100, 50};
        int32_t sx = 0, sy = 0;
        ScreenOf(*map, 300, 200, sx, sy);
        core->screen->mouse->x = sx;
        core->screen->mouse->y = sy;
        RecordingDriver::Take();
        map->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        // The text is the runs one after another, 7 pixels a character.
        int32_t textWidth = 0;
        for (const auto& [text, colour] : c.runs) textWidth += int32_t(text.size()) * TestCharWidth;
        const int32_t left = map->x + map->view.x - 100 + 300 - textWidth / 2 - 12;
        const int32_t top = map->y + map->view.y - 50 + 200 - 28 - 16;
        std::vector<DrawnText> expected;
        int32_t x = left + 12;
        for (const auto& [text, colour] : c.runs) {
            // The font draws no space: the bullet's run ends at the bullet.
            expected.push_back(
                {x, top + 8, colour, text.substr(0, text.find_last_not_of(' ') + 1)});
            x += int32_t(text.size()) * TestCharWidth;
        }
        std::vector<DrawnText> drawn;
        for (const DrawnText& text : DrawnTexts(log))
            if (text.y == top + 8) drawn.push_back(text);
        EXPECT_EQ(drawn, expected);
        // The frame's top edge starts at the box's corner.
        const std::string frame =
            "FillRect(" + std::to_string(left) + "," + std::to_string(top) + ",";
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& call) {
            return call.rfind(frame, 0) == 0 && call.find(",1,0x2CFFFFFF") != std::string::npos;
        })) << frame;
        core->RemoveWindow(map);
    }
}

// While the player walks, the cross glides from the step's start to its end: the map has the player
// on the step's end, and the cross stands (d / 32 - 1) tiles from it along the step, d being the
// walk's pixel offset, divided by the zoom. While the view follows the player, it glides with the
// walk instead and the cross keeps its place on the screen.
TEST_F(MapWindow, TheCrossGlidesWithTheWalk) {
    Atlas(2000, 1500);  // the player on the page's middle: page point (1000, 750)
    const Position end{WorldX0 + 1000, WorldY0 + 750, 7};
    std::unique_ptr<Shapes> shapes = LoadSpriteCase(core, "sample");
    Shapes* startedShapes = core->shapes;
    core->shapes = shapes.get();
    {
        Creature player(core, 1, 200, 0, {}, end, "Hero", 100, 125, 0);
        core->player = &player;
        Map* map = Open();
        const struct {
            const char* name;
            int16_t fromX, fromY;  // the step's start, from its end
            float offsetX, offsetY;
            float zoom;
            float crossX, crossY;  // the cross's page point at the zoom
        } cases[] = {
            {"standing", 0, 0, 0, 0, 1.0f, 1000, 750},
            {"a quarter of a step east", -1, 0, 8, 0, 1.0f, 1000 - 0.75f, 750},
            {"half a step north", 0, 1, 0, -16, 1.0f, 1000, 750 + 0.5f},
            {"a quarter east at zoom 0.5", -1, 0, 8, 0, 0.5f, 2000 - 1.5f, 1500},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            player.walking = c.fromX || c.fromY ? 1 : 0;
            player.targetPosition = end;
            player.position = {uint16_t(end.x + c.fromX), uint16_t(end.y + c.fromY), 7};
            player.offsetX = c.offsetX;
            player.offsetY = c.offsetY;
            map->zoom = c.zoom;
            map->follow = 0;
            RecordingDriver::Take();
            map->Draw();
            char cross[64];
            std::snprintf(cross, sizeof cross, "FillRect(%g,%g,5,7,0xFF000000", c.crossX - 2,
                          c.crossY - 3);
            std::vector<std::string> log = RecordingDriver::Take();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& call) {
                return call.rfind(cross, 0) == 0;
            })) << cross;
            // Following: the page point at the view's corner moves along with the cross.
            const int32_t cornerX = map->x + map->view.x, cornerY = map->y + map->view.y;
            const MapPoint still = map->ScreenToPage(cornerX, cornerY);
            map->follow = 1;
            map->Draw();
            const MapPoint moved = map->ScreenToPage(cornerX, cornerY);
            EXPECT_FLOAT_EQ(moved.x - still.x, (c.crossX - 1000 / c.zoom) * c.zoom);
            EXPECT_FLOAT_EQ(moved.y - still.y, (c.crossY - 750 / c.zoom) * c.zoom);
        }
        map->follow = 0;
        core->RemoveWindow(map);
        core->player = nullptr;
    }
    core->shapes = startedShapes;
}

// A town's name is as opaque as the tile 20 rows below it is explored, and below a zoom of 0.6 it
// fades out, to nothing at the smallest zoom.
TEST_F(MapWindow, TownNamesFadeWithTheZoomAndTheExploredMask) {
    ASSERT_EQ(core->GetFont(FontId::Medium), nullptr);
    core->AddFont(FontId::Medium, MakeTestFont(core, FontId::Medium));
    constexpr uint16_t Width = 2000, Height = 1500, TownX = 1000, TownY = 700;
    MapPart& part = Atlas(Width, Height);
    part.labels = {Label(0, TownX, TownY, 0, "Town")};
    core->options.stowns = 1;
    driver->width = Width;
    driver->height = Height;
    driver->accounts.push_back(std::make_unique<GameAccount>());
    GameAccount& account = *driver->accounts.back();
    account.mask.assign(size_t(Width) * Height, 0);
    driver->account = &account;
    // The label's own tile is unexplored: only the tile below it counts.
    account.mask[size_t(TownY) * Width + TownX] = 255;
    uint8_t& below = account.mask[size_t(TownY + 20) * Width + TownX];
    Map* map = Open();
    ASSERT_EQ(map->minZoom, 0.5f);
    struct Case {
        float zoom;
        uint8_t mask;
        int alpha;  // -1: the name is not drawn
    } cases[] = {
        {1.0f, 0, 255},    {1.0f, 100, 155}, {1.0f, 255, -1},  {0.8f, 100, 155},
        {0.65f, 100, 155}, {0.6f, 0, 255},   {0.6f, 100, 155}, {0.55f, 0, 127},
        {0.57f, 100, 108}, {0.57f, 255, -1}, {0.5f, 0, -1},    {0.5f, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", mask " << int(c.mask));
        map->zoom = c.zoom;
        below = c.mask;
        RecordingDriver::Take();
        map->RenderMarkerLayer();
        map->Draw();
        std::vector<uint32_t> colours;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.text == "Town") colours.push_back(text.colour);
        std::vector<uint32_t> expected;
        if (c.alpha >= 0) expected.push_back(uint32_t(c.alpha) << 24 | 0x00FFFFFF);
        EXPECT_EQ(colours, expected);
    }
}

TEST_F(MapWindow, TheMenuFollowsTheRecordUnderThePointer) {
    MapPart& part = Atlas(2000, 1500);
    core->options.smarkers = core->options.sjournal = 1;
    Map* map = Open();
    map->baseScroll = map->scroll = {0, 0};
    part.journalMarkers = {Label(2, 100, 100, 4, "Rats", 1)};
    part.markers = {Label(12, 300, 100, 4, "Home")};
    part.labels = {Label(0, 500, 100, 7, "Icon")};
    struct Case {
        float px;
        std::string title;
        std::vector<std::string> first;
    } cases[] = {
        {100, "Rats", {"Show journal entry"}},
        {300, "Marker", {"Edit marker", "Remove marker"}},
        {500, "Map", {"Add marker"}},
        {600, "Map", {"Add marker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        int32_t sx = 0, sy = 0;
        ScreenOf(*map, c.px, 100, sx, sy);
        Action* menu = MenuAt(*map, sx, sy);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title, c.title);
        std::vector<std::string> labels = Labels(*menu);
        labels.resize(c.first.size());
        EXPECT_EQ(labels, c.first);
        core->RemoveWindow(menu);
    }
    // Outside the view: no menu.
    map->OnRightClick(map->x + 2, map->y + 2);
    EXPECT_EQ(core->FindWindow(WindowType::Action), nullptr);
}

// Below the record's entries the menu offers the view and the three marker layers, each layer's
// hint and code naming what a choice does: "Show" when the layer is hidden, "Hide" when shown.
TEST_F(MapWindow, TheMenuOffersTheViewAndTheLayersByTheirOptions) {
    Atlas(2000, 1500);
    Map* map = Open();
    const struct {
        uint8_t shown;
        std::vector<std::string> rows;  // "code label hint"
    } cases[] = {
        {0,
         {"54 Add marker ", "0 - ", "51 Center view ", "52 Zoom in +", "53 Zoom out -",
          "65 Invert scrolling ", "0 - ", "56 Custom markers Show", "62 Journal markers Show",
          "58 Town names Show"}},
        {1,
         {"54 Add marker ", "0 - ", "51 Center view ", "52 Zoom in +", "53 Zoom out -",
          "65 Invert scrolling ", "0 - ", "57 Custom markers Hide", "63 Journal markers Hide",
          "59 Town names Hide"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.shown));
        core->options.smarkers = core->options.sjournal = core->options.stowns = c.shown;
        map->zoom = 1.0f;
        Action* menu = MenuAt(*map, map->x + 300, map->y + 300);
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> rows = MenuRows(*menu);
        EXPECT_EQ(rows, c.rows);
        core->RemoveWindow(menu);
    }
}

// A press or a right click anywhere on the map closes an open marker dialog.
TEST_F(MapWindow, APressOrARightClickClosesTheMarkerDialog) {
    Atlas(2000, 1500);
    Map* map = Open();
    for (bool right : {false, true}) {
        core->AddWindow(new Marker(core, 100, 100))->OnOpen();
        if (right) map->OnRightClick(map->x + 2, map->y + 2);
        else map->OnMouseDown(map->x + 300, map->y + 300);
        EXPECT_EQ(core->FindWindow(WindowType::Marker), nullptr) << right;
        map->OnMouseUp(map->x + 300, map->y + 300);
    }
}

TEST_F(MapWindow, TheZoomEntriesStopAtTheLimits) {
    Atlas(2000, 1500);
    Map* map = Open();
    const int32_t sx = map->x + 300, sy = map->y + 300;
    struct Case {
        float zoom;
        bool in, out;
    } cases[] = {{0.5f, false, true}, {1.0f, true, true}, {1.5f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        map->zoom = c.zoom;
        Action* menu = MenuAt(*map, sx, sy);
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> labels = Labels(*menu);
        const auto has = [&](const char* label) {
            return std::find(labels.begin(), labels.end(), label) != labels.end();
        };
        EXPECT_EQ(has("Zoom in"), c.in);
        EXPECT_EQ(has("Zoom out"), c.out);
        core->RemoveWindow(menu);
    }
}

TEST_F(MapWindow, ClosingClosesTheMarkerDialog) {
    Atlas(2000, 1500);
    Map* map = Open();
    core->AddWindow(new Marker(core, 100, 100))->OnOpen();
    ASSERT_NE(core->FindWindow(WindowType::Marker), nullptr);
    map->Close();
    EXPECT_EQ(core->FindWindow(WindowType::Marker), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
}

// The close button (9) and Enter close the map and its marker dialog.
TEST_F(MapWindow, TheCloseButtonAndEnterCloseTheMap) {
    Atlas(2000, 1500);
    for (bool enter : {false, true}) {
        Map* map = Open();
        core->AddWindow(new Marker(core, 100, 100))->OnOpen();
        if (enter) map->OnSubmit();
        else map->OnCommand(map->FindButton(ButtonId::Close));
        EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr) << enter;
        EXPECT_EQ(core->FindWindow(WindowType::Marker), nullptr) << enter;
    }
}

TEST_F(MapWindow, WithoutASelectedMapNothingOpens) {
    EXPECT_FALSE(Map::CanOpen(core));
    auto* menu = new Action(core, nullptr, "", 0);
    menu->AddEntry(50, "Large map");
    core->AddWindow(menu);
    menu->Execute(0);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
    Atlas(2000, 1500);
    EXPECT_TRUE(Map::CanOpen(core));
    menu = new Action(core, nullptr, "", 0);
    menu->AddEntry(50, "Large map");
    core->AddWindow(menu);
    menu->Execute(0);
    EXPECT_NE(core->FindWindow(WindowType::Map), nullptr);
}

}  // namespace
