// The minimap on the sample world map (a 360 x 240 page showing the world from (1000, 1000), one
// pixel a tile): the wheel's zoom and its limits, centring on the player and the page edges, the
// markers' fade, what it draws, and its menu.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "assets/mappart.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/mapdata.h"
#include "support/packbytes.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "windows/dialogs/map.h"
#include "windows/game/action.h"
#include "windows/game/panelmap.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Log = std::vector<std::string>;

constexpr uint16_t WorldX0 = 1000, WorldY0 = 1000;
constexpr int32_t PageWidth = 360, PageHeight = 240;
constexpr int32_t WheelNotch = 120;
constexpr uint16_t MarkerIcons = 10;  // the skin image of the marker icons

class PanelmapTest : public MapDriverTest {
protected:
    void SetUp() override {
        MapDriverTest::SetUp();
        StartAsCoresDriver();
        column = new Panel(core, nullptr, Panel::Right);
        core->AddWindow(column);
        minimap = new Panelmap(core, column);
        column->Add(minimap);
    }

    void TearDown() override {
        MapDriverTest::TearDown();
        connection.reset();
    }

    // The player on the world map at a world tile, as the map selection message puts it.
    void PlayerAt(uint16_t x, uint16_t y) { ASSERT_TRUE(SelectWorld(x, y)); }

    void Wheel(int32_t delta) { minimap->OnWheel(minimap->x + 50, minimap->y + 50, delta); }

    // The menu a right click at a point of the minimap opens.
    Action* MenuAt(int32_t dx, int32_t dy) {
        minimap->OnRightClick(minimap->x + dx, minimap->y + dy);
        return core->Find<Action>();
    }

    std::unique_ptr<RecordingConnection> connection;
    Panel* column = nullptr;
    Panelmap* minimap = nullptr;
};

// A new minimap's surface is exactly as wide and as high as the window, which is not square
// (the column's refresh later rounds it up as for every window).
TEST_F(PanelmapTest, ANewMinimapsSurfaceTakesTheWindowsSize) {
    const auto fresh = std::make_unique<Panelmap>(core, column);
    ASSERT_NE(fresh->surface, nullptr);
    ASSERT_NE(fresh->width, fresh->height);
    EXPECT_EQ(fresh->surface->width, fresh->width);
    EXPECT_EQ(fresh->surface->height, fresh->height);
}

// --- Zoom --------------------------------------------------------------------------------------

TEST_F(PanelmapTest, ANotchOfTheWheelZoomsByTwelvePercent) {
    PlayerAt(1160, 1120);
    struct Case {
        int32_t delta;
        uint8_t inverse;
        float zoom;
    };
    for (const Case& c : {Case{WheelNotch, 0, 0.88f}, Case{WheelNotch, 1, 1.12f},
                          Case{-WheelNotch, 0, 1.12f}, Case{-WheelNotch, 1, 0.88f}}) {
        SCOPED_TRACE(testing::Message() << c.delta << " inverse " << int(c.inverse));
        minimap->zoom = 1.0f;
        core->options.inverse = c.inverse;
        Wheel(c.delta);
        EXPECT_FLOAT_EQ(minimap->zoom, c.zoom);
    }
}

TEST_F(PanelmapTest, TheZoomStopsAtItsLimits) {
    PlayerAt(1160, 1120);
    for (int i = 0; i < 20; ++i) Wheel(WheelNotch);
    EXPECT_FLOAT_EQ(minimap->zoom, 0.5f);
    for (int i = 0; i < 20; ++i) Wheel(-WheelNotch);
    EXPECT_FLOAT_EQ(minimap->zoom, 1.5f);
}

TEST_F(PanelmapTest, WithoutAMapTheWheelStillZooms) {
    minimap->OnWheel(0, 0, WheelNotch);
    EXPECT_FLOAT_EQ(minimap->zoom, 0.88f);
    EXPECT_EQ(minimap->scrollX, 0);
    EXPECT_EQ(minimap->scrollY, 0);
}

// --- Centring on the player ----------------------------------------------------------------------

TEST_F(PanelmapTest, ThePlayerIsCentredInTheView) {
    ASSERT_EQ(minimap->view.w, 146);
    PlayerAt(1160, 1120);
    EXPECT_FLOAT_EQ(minimap->zoom, 1.0f);
    // 160 - 73 and 120 - 73.
    EXPECT_EQ(minimap->OffsetX(), 87);
    EXPECT_EQ(minimap->OffsetY(), 47);

    minimap->zoom = 1.5f;
    minimap->CenterOnPlayer();
    // 160 / 1.5 - 73 = 33.7 and 120 / 1.5 - 73 = 7.
    EXPECT_EQ(minimap->OffsetX(), 33);
    EXPECT_EQ(minimap->OffsetY(), 7);
}

TEST_F(PanelmapTest, NearThePageEdgeTheZoomIsLowered) {
    struct Case {
        uint16_t x, y;
        float zoom;  // after centring from 1.0
    };
    // 60 px from the left edge, the centred view would start 13 px before the page: the zoom
    // is lowered by twice 13 / 73 (half the view); 60 px from the top edge likewise. In the
    // top-left corner: as low as the zoom goes. 63 px from the right edge (10 px past it) or 1
    // px from the bottom edge (72 px past it) the overshoot counts as maxX - fx, below 0, and the
    // larger share of the two axes decides: the other edge's, or no change. Past both far edges
    // at once the zoom is not raised either.
    for (const Case& c :
         {Case{1060, 1120, 1 - 2 * 13.0f / 73}, Case{1160, 1060, 1 - 2 * 13.0f / 73},
          Case{1000, 1000, 0.5f}, Case{1297, 1100, 1.0f}, Case{1160, 1239, 1.0f},
          Case{1060, 1239, 1 - 2 * 13.0f / 73}, Case{1297, 1060, 1 - 2 * 13.0f / 73},
          Case{1359, 1239, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        minimap->zoom = 1.0f;
        PlayerAt(c.x, c.y);
        EXPECT_NEAR(minimap->zoom, c.zoom, 1e-4);
        // Centring again, as each step of the player does, changes nothing more.
        minimap->CenterOnPlayer();
        EXPECT_NEAR(minimap->zoom, c.zoom, 1e-4);
        EXPECT_GE(minimap->zoom, minimap->minZoom);
        // The view stays on the page.
        EXPECT_GE(minimap->scrollX, 0);
        EXPECT_GE(minimap->scrollY, 0);
        EXPECT_LE(minimap->OffsetX() + minimap->view.w, int32_t(PageWidth / minimap->zoom));
        EXPECT_LE(minimap->OffsetY() + minimap->view.h, int32_t(PageHeight / minimap->zoom));
    }
}

TEST_F(PanelmapTest, APageSmallerThanTheViewIsNeverScrolled) {
    PlayerAt(1160, 1120);
    minimap->pageHeight = 100;  // lower than the 146-px view
    minimap->scrollY = 30;
    EXPECT_EQ(minimap->OffsetY(), 0);
    // The page as the driver gives it: lower than the view even at the lowest zoom. The view
    // passes the page's bottom edge, which leaves the zoom as it is.
    driver->height = 60;
    minimap->CenterOnPlayer();
    EXPECT_FLOAT_EQ(minimap->zoom, 1.0f);
    EXPECT_EQ(minimap->scrollY, 0);
    EXPECT_EQ(minimap->OffsetY(), 0);
    EXPECT_GE(minimap->OffsetX(), 0);
}

TEST_F(PanelmapTest, APageOfNoSizeIsNeverDividedBy) {
    PlayerAt(1160, 1120);
    const float zoom = minimap->zoom, scrollX = minimap->scrollX, scrollY = minimap->scrollY;
    driver->width = 0;
    minimap->CenterOnPlayer();
    EXPECT_EQ(minimap->zoom, zoom);
    EXPECT_EQ(minimap->scrollX, scrollX);
    EXPECT_EQ(minimap->scrollY, scrollY);
}

TEST_F(PanelmapTest, EveryPositionUpdateRecentresTheView) {
    PlayerAt(1160, 1120);
    ASSERT_TRUE(Move(1170, 1100));
    EXPECT_EQ(minimap->OffsetX(), 97);
    EXPECT_EQ(minimap->OffsetY(), 27);
}

// --- Drawing -----------------------------------------------------------------------------------

TEST_F(PanelmapTest, TheMarkersFadeOutAboveZoomOne) {
    struct Case {
        float zoom;
        uint32_t alpha;
    };
    for (const Case& c : {Case{0.5f, 255}, Case{1.0f, 255}, Case{1.1f, 127}, Case{1.2f, 0},
                          Case{1.3f, 0}, Case{1.5f, 0}}) {
        minimap->zoom = c.zoom;
        EXPECT_NEAR(minimap->MarkerAlpha(), c.alpha, 1) << c.zoom;
    }
}

class PanelmapDrawing : public PanelmapTest {
protected:
    void SetUp() override {
        PanelmapTest::SetUp();
        PlayerAt(1160, 1120);
        RecordingDriver::Install();
        GFX_FlushConfig();
        core->render->GetImage(MarkerIcons) = GFX_CreateImage(400, 16, nullptr, 0, 0, MarkerIcons);
        RecordingDriver::Take();
    }

    // The calls of one drawing of the window.
    Log Drawn() {
        RecordingDriver::Take();
        GFX_BeginFrame(nullptr);
        minimap->Draw();
        GFX_EndFrame();
        return RecordingDriver::Take();
    }

    static bool Has(const Log& log, const std::string& start) {
        for (const std::string& line : log)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(PanelmapDrawing, ThePageIsDrawnScaledWithTheMarkersFadedOver) {
    core->options.smarkers = 1;
    minimap->zoom = 1.1f;
    minimap->CenterOnPlayer();
    const Log log = Drawn();
    EXPECT_TRUE(Has(log, "DrawTargetScaled(0,0,327.273,218.182,rt:0)"))
        << testing::PrintToString(log);
    EXPECT_TRUE(Has(log, "DrawTargetTinted(")) << testing::PrintToString(log);
    bool faded = false;
    for (const std::string& line : log)
        faded = faded || (line.rfind("DrawTargetTinted(", 0) == 0 &&
                          line.find(",0x7FFFFFFF,") != std::string::npos);
    EXPECT_TRUE(faded) << testing::PrintToString(log);
    // The cross at the view's centre: a black outline of two bars, then its green filling.
    const int32_t cx = minimap->x + 5 + 146 / 2, cy = minimap->y + 21 + 146 / 2;
    const Log cross{RecordingDriver::FillLine(cx - 2, cy - 3, 5, 7, 0xFF000000),
                    RecordingDriver::FillLine(cx - 3, cy - 2, 7, 5, 0xFF000000),
                    RecordingDriver::FillLine(cx - 2, cy - 2, 5, 5, 0xC096E61E)};
    auto first = log.begin();
    while (first != log.end() && first->rfind("FillRect(", 0) != 0) ++first;
    ASSERT_GE(log.end() - first, 3) << testing::PrintToString(log);
    EXPECT_EQ(Log(first, first + 3), cross);
}

TEST_F(PanelmapDrawing, WithoutTheMarkerOptionsNoMarkersAreDrawn) {
    core->options.smarkers = core->options.sjournal = 0;
    EXPECT_FALSE(Has(Drawn(), "DrawTargetTinted("));
}

TEST_F(PanelmapDrawing, WithoutAMapOnlyTheFrameIsDrawn) {
    core->mapDriver = nullptr;
    const Log log = Drawn();
    core->mapDriver = driver.get();
    EXPECT_FALSE(Has(log, "DrawTargetScaled("));
    EXPECT_FALSE(Has(log, "FillRect("));
}

TEST_F(PanelmapDrawing, TheAtlasMarkersAreDrawnFromTheIconStrip) {
    MapPart& part = *driver->SelectedPart();
    part.labels = {{0, 100, 80, 3, "Mines", 0}, {0, 90, 70, 0, "Town", 0}};
    part.markers = {{1, 120, 90, 22, "Marker", 0}};
    core->options.smarkers = 0;
    minimap->RenderMarkers();
    // One icon, centred on its page point, cut from the strip by its number; the text label and
    // the hidden custom marker draw nothing.
    EXPECT_EQ(RecordingDriver::Take(),
              (Log{"BeginFrame(rt:0)", "DrawImagePartTinted(92,72,32,0,16,16,0xFFFFFFFF,img:10)",
                   "EndFrame()"}));
}

// The journal's markers follow their option as the custom markers follow theirs; the atlas's
// own markers always show. Each is the icon of its number centred on its page point.
struct MarkerOptionCase {
    const char* name;
    uint8_t sjournal, smarkers;
    Log icons;
};

class MarkerOptions : public PanelmapDrawing,
                      public ::testing::WithParamInterface<MarkerOptionCase> {};

TEST_P(MarkerOptions, ChooseTheMarkerLists) {
    const MarkerOptionCase& c = GetParam();
    MapPart& part = *driver->SelectedPart();
    part.labels = {{0, 100, 80, 3, "Mines", 0}};
    part.journalMarkers = {{0, 60, 50, 5, "Quest", 0}};
    part.markers = {{1, 120, 90, 22, "Marker", 0}};
    core->options.sjournal = c.sjournal;
    core->options.smarkers = c.smarkers;
    minimap->RenderMarkers();
    Log expected{"BeginFrame(rt:0)"};
    expected.insert(expected.end(), c.icons.begin(), c.icons.end());
    expected.push_back("EndFrame()");
    EXPECT_EQ(RecordingDriver::Take(), expected);
    // The marker layer is laid over the map while either option is on.
    EXPECT_EQ(Has(Drawn(), "DrawTargetTinted("), c.sjournal || c.smarkers);
}

const char* const AtlasIcon = "DrawImagePartTinted(92,72,32,0,16,16,0xFFFFFFFF,img:10)";
const char* const JournalIcon = "DrawImagePartTinted(52,42,64,0,16,16,0xFFFFFFFF,img:10)";
const char* const CustomIcon = "DrawImagePartTinted(112,82,336,0,16,16,0xFFFFFFFF,img:10)";

INSTANTIATE_TEST_SUITE_P(
    PanelmapDrawing, MarkerOptions,
    ::testing::Values(MarkerOptionCase{"Both", 1, 1, {AtlasIcon, JournalIcon, CustomIcon}},
                      MarkerOptionCase{"JournalOff", 0, 1, {AtlasIcon, CustomIcon}},
                      MarkerOptionCase{"CustomOff", 1, 0, {AtlasIcon, JournalIcon}},
                      MarkerOptionCase{"Neither", 0, 0, {AtlasIcon}}),
    [](const ::testing::TestParamInfo<MarkerOptionCase>& info) { return info.param.name; });

TEST_F(PanelmapDrawing, ADraggedMinimapFillsItsWholeSlotWithTheSeparatorImage) {
    constexpr uint16_t SeparatorImage = 2;
    core->render->GetImage(SeparatorImage) = GFX_CreateImage(16, 16, nullptr, 0, 0, SeparatorImage);
    const auto separator = [&](int32_t top, int32_t h) {
        RecordingDriver::Take();
        core->render->DrawSkinTiled(minimap->x, top, minimap->width, h, 0, 0, SeparatorImage);
        return RecordingDriver::Take();
    };
    // At rest one line under the window; dragged, the slot it left, gap included.
    const Log line = separator(minimap->y + minimap->VisibleHeight(), 1);
    ASSERT_FALSE(line.empty());
    Log log = Drawn();
    EXPECT_EQ(Log(log.begin() + 1, log.begin() + 1 + std::ptrdiff_t(line.size())), line);
    minimap->dragging = 1;
    minimap->y = minimap->homeY + 40;
    const Log slot = separator(minimap->homeY, minimap->VisibleHeight() + Panel::Gap);
    log = Drawn();
    minimap->dragging = 0;
    minimap->y = minimap->homeY;
    ASSERT_GT(log.size(), slot.size());
    EXPECT_EQ(Log(log.begin() + 1, log.begin() + 1 + std::ptrdiff_t(slot.size())), slot);

    // The wide layout draws the line only with the left column (option panel) on.
    const auto hasLine = [&] {
        const Log drawn = Drawn();
        return std::search(drawn.begin(), drawn.end(), line.begin(), line.end()) != drawn.end();
    };
    core->options.widescreen = 1;
    core->options.panel = 1;
    EXPECT_TRUE(hasLine());
    core->options.panel = 0;
    EXPECT_FALSE(hasLine());
}

// --- The mouse -------------------------------------------------------------------------------

// A press in the title band, the window's top 22 pixels (or all of it when it is lower), starts
// a drag; a press below it does not, not even at the bottom edge.
TEST_F(PanelmapTest, APressInTheTitleBandStartsADrag) {
    const struct {
        int32_t height;
        int32_t dy;  // below the window's top
        uint8_t dragging;
    } cases[] = {
        {minimap->height, 0, 1},
        {minimap->height, 21, 1},
        {minimap->height, 22, 0},
        {minimap->height, 80, 0},
        {minimap->height, minimap->height - 1, 0},
        {15, 14, 1},
        {15, 15, 0},
        {15, 20, 0},
    };
    const int32_t fullHeight = minimap->height;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.dy));
        minimap->height = c.height;
        minimap->dragging = minimap->resizing = 0;
        minimap->OnMouseDown(minimap->x + 40, minimap->y + c.dy);
        EXPECT_EQ(minimap->dragging, c.dragging);
        EXPECT_EQ(minimap->resizing, 0);
    }
    minimap->height = fullHeight;
}

// --- The menu ----------------------------------------------------------------------------------

TEST_F(PanelmapTest, TheMenuOffersTheLargeMapAndMarkingTheLocation) {
    Action* menu = MenuAt(60, 80);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Map");
    ASSERT_EQ(menu->entries.size(), 2u);
    EXPECT_EQ(menu->entries[0].code, 50u);
    EXPECT_EQ(menu->entries[0].label, "Large map");
    EXPECT_EQ(menu->entries[0].hint, "Open");
    EXPECT_EQ(menu->entries[1].code, 61u);
    EXPECT_EQ(menu->entries[1].label, "Mark my location");
    core->RemoveWindow(menu);

    core->AddWindow(new Map(core));
    menu = MenuAt(60, 80);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries[0].hint, "Close");
}

// The codes and labels of a menu's entries, as "code label".
std::vector<std::string> EntriesOf(const Action& menu) {
    std::vector<std::string> entries;
    for (const Action::Entry& entry : menu.entries)
        entries.push_back(std::to_string(entry.code) + " " + entry.label);
    return entries;
}

TEST_F(PanelmapTest, TheTitleBandOffersTheColumnEntries) {
    // The one window of the right column: it may move left and be pinned at either end.
    Action* menu = MenuAt(60, 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(EntriesOf(*menu), (std::vector<std::string>{"1 Move to Left Panel", "2 Pin to Top",
                                                          "3 Pin to Bottom"}));
    core->RemoveWindow(menu);

    // Pinned, it may only be unpinned.
    column->Pin(minimap, true);
    menu = MenuAt(60, 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(EntriesOf(*menu), (std::vector<std::string>{"4 Unpin"}));
}

TEST_F(PanelmapTest, MarkingTheLocationTellsTheServerInWorldTiles) {
    connection = std::make_unique<RecordingConnection>(core, StateGame);
    PlayerAt(1101, 1051);
    Action* menu = MenuAt(60, 80);
    ASSERT_NE(menu, nullptr);
    menu->Execute(1);
    // The page point (101, 51 - 4) shifted by the part's origin (1000, 1000).
    PackBytes expected;
    expected.U8(72).U16(1).U16(1101).U16(1047).U8(22).U8(6);
    for (char c : std::string("Marker")) expected.U8(uint8_t(c));
    EXPECT_EQ(connection->SentPayloads(1), std::vector<std::vector<uint8_t>>{expected.bytes});
    ASSERT_EQ(driver->SelectedPart()->markers.size(), 1u);
}

}  // namespace
