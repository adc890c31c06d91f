// The party list's rows as they are painted: the leader's mark before its name, a dead member's
// grey name with the dead mark in place of its bars.
#include "windows/game/partylist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"

namespace {

class PartylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        // The skin atlas, logged as img:901.
        core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
        core->party = {{1, "Ann", 200, 200, 1}, {2, "Bob", 0, 100, 0}, {3, "Cid", 100, 200, 0}};
        list = static_cast<Partylist*>(core->AddWindow(new Partylist(core.get(), nullptr)));
    }
    void TearDown() override {
        UseNullDriver();
        core.reset();
    }

    // The calls of painting the list, 156 pixels wide, into its surface.
    std::vector<std::string> Paint() {
        RecordingDriver::Install();
        list->Refresh();
        list->Paint();
        return RecordingDriver::Take();
    }
    // The names drawn on the rows, which start 24 pixels down, 32 apart.
    static std::vector<DrawnText> Names(const std::vector<std::string>& calls) {
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(calls))
            if (text.y >= 24) names.push_back(text);
        return names;
    }
    static size_t Count(const std::vector<std::string>& calls, const std::string& call) {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }

    std::unique_ptr<Core> core;
    Partylist* list = nullptr;
};

TEST_F(PartylistTest, TheLeaderIsMarkedAndADeadMemberIsGrey) {
    ASSERT_EQ(list->width, 156);
    std::vector<std::string> calls = Paint();
    EXPECT_EQ(Names(calls), (std::vector<DrawnText>{{9, 24, 0xFFFFFFFF, "* Ann"},
                                                    {9, 56, 0xFF606060, "Bob"},
                                                    {9, 88, 0xFFFFFFFF, "Cid"}}));
    // The dead mark at (9 + (156 - 38) / 2 - 4, 56 + 16), and no bars on the dead one's row;
    // a living member's bars: (156 - 38) x 100 / 200 of health, x 200 / 200 of mana.
    EXPECT_EQ(Count(calls, "DrawImagePart(64,72,259,176,9,10,img:901)"), 1u);
    for (const std::string& call : calls) {
        EXPECT_EQ(call.find("DrawImagePartTiledGradient(10,71,"), std::string::npos) << call;
        EXPECT_EQ(call.find("DrawImagePartTiledGradient(10,79,"), std::string::npos) << call;
    }
    using RecordingDriver::SkinTilesLine;
    EXPECT_EQ(Count(calls, SkinTilesLine(10, 103, 59, 4, 228, 207, 4, 4, 901)), 1u);
    EXPECT_EQ(Count(calls, SkinTilesLine(10, 111, 118, 4, 228, 215, 4, 4, 901)), 1u);

    // After a change of leader only the new leader has the mark.
    core->party[0].leader = 0;
    core->party[2].leader = 1;
    calls = Paint();
    EXPECT_EQ(Names(calls), (std::vector<DrawnText>{{9, 24, 0xFFFFFFFF, "Ann"},
                                                    {9, 56, 0xFF606060, "Bob"},
                                                    {9, 88, 0xFFFFFFFF, "* Cid"}}));
}

}  // namespace
