// The noble-account store: the account state and days it shows, and a purchase, which sends
// exactly one request, points the player to the Steam overlay and closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/store.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

namespace {

class StoreTest : public ::testing::Test {
protected:
    // Puts the null driver back after every test, so a recording driver installed by PaintedTexts
    // or by a test body does not stay installed for the next test.
    void TearDown() override { UseNullDriver(); }

    // The grey texts a repaint of the window draws.
    std::vector<std::string> PaintedTexts(Store* store) {
        // Sets dirty, then paints the window inside one frame and takes everything the recording
        // driver captured. Only texts in the grey colour are kept, so the white headings are left
        // out.
        RecordingDriver::Install();
        store->dirty = 1;
        GFX_BeginFrame(nullptr);
        store->Paint();
        GFX_EndFrame();
        return DrawnTextsIn(RecordingDriver::Take(), 0xE0E0E0E0);
    }
    // Matches whole words only: both sides are padded with spaces before the search. So "1 day" is
    // found in "1 day" but not in "1 days" or "21 days", which keeps the "0 days" and "1 day"
    // checks exact.
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& drawn) {
            return (" " + drawn + " ").find(" " + text + " ") != std::string::npos;
        });
    }

    // Each TEST_F runs on a fresh fixture, so every test starts from its own test core with
    // nobleDaysLeft still at its initial value.
    std::unique_ptr<Core> core = MakeTestCore();
};

// With the test core's starting value the store reads "Expired" and "0 days". Setting
// nobleDaysLeft to 1 turns it to "Active" with the singular "1 day".
TEST_F(StoreTest, ShowsTheStateAndTheDaysLeft) {
    auto* store = new Store(core.get());
    core->AddWindow(store);
    EXPECT_EQ(store->width, 316);
    EXPECT_EQ(store->height, 381);
    std::vector<std::string> texts = PaintedTexts(store);
    EXPECT_TRUE(Has(texts, "Expired")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "0 days")) << ::testing::PrintToString(texts);
    // The store is not rebuilt here, so the new state shows that Paint reads nobleDaysLeft on
    // every repaint.
    core->nobleDaysLeft = 1;
    texts = PaintedTexts(store);
    EXPECT_TRUE(Has(texts, "Active")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "1 day")) << ::testing::PrintToString(texts);
}

// Each purchase button, a 64 x 64 picture from skin image 1, buys its number of noble days: the
// request is op 225 with the days as a u32.
TEST_F(StoreTest, EachPurchaseButtonBuysItsDays) {
    // The request is 0xE1 followed by the days as four bytes, low byte first: 180 gives {0xE1,
    // 180, 0, 0, 0}. The buttons sit 80 pixels apart (46, 126, 206), and their skin pictures sit
    // 64 apart (448, 512, 576).
    const struct {
        uint32_t id;
        int32_t x, skinX;
        std::vector<uint8_t> request;
    } purchases[] = {
        {99, 46, 448, {0xE1, 30, 0, 0, 0}},
        {100, 126, 512, {0xE1, 90, 0, 0, 0}},
        {101, 206, 576, {0xE1, 180, 0, 0, 0}},
    };
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.id);
        // A fresh recording connection and store on each pass, so the payloads checked belong to
        // this button alone.
        RecordingConnection connection(core.get());
        auto* store = new Store(core.get());
        core->AddWindow(store);
        Button* button = store->FindButton(purchase.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->x, purchase.x);
        EXPECT_EQ(button->y, 124);
        EXPECT_EQ(button->normalSkin.sx, purchase.skinX);
        EXPECT_EQ(button->normalSkin.width, 64);
        EXPECT_EQ(button->disabledSkin.sy, 192);
        // The purchase must also close the store. The loop's end then removes every remaining
        // window, so the next pass starts empty.
        store->OnCommand(button);
        EXPECT_EQ(connection.SentPayloads(1), std::vector<std::vector<uint8_t>>{purchase.request});
        EXPECT_EQ(core->FindWindow(WindowType::Store), nullptr);
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
}

// The benefits box lists three lines, each after a bullet (0x95 in the client's characters).
TEST_F(StoreTest, TheBenefitsAreListedUnderTheirHeading) {
    auto* store = new Store(core.get());
    core->AddWindow(store);
    RecordingDriver::Install();
    store->dirty = 1;
    GFX_BeginFrame(nullptr);
    store->Paint();
    GFX_EndFrame();
    const std::vector<DrawnText> drawn = DrawnTexts(RecordingDriver::Take());
    std::vector<DrawnText> benefits;
    // The benefits box starts at y 248, its heading's line, so texts from y 248 down are kept.
    for (const DrawnText& text : drawn)
        if (text.y >= 248) benefits.push_back(text);
    // The heading is centred on x 158, half the 316-pixel width checked in the first test. The
    // lines below it step 14 pixels (268, 282, 296).
    const int32_t headingWidth = 14 * TestCharWidth;  // "Noble Benefits"
    EXPECT_EQ(benefits, (std::vector<DrawnText>{
                            {158 - headingWidth / 2, 248, 0xFFFFFFFF, "Noble Benefits"},
                            {46, 268, 0xE0E0E0E0, "\x95 World fast-travel via boats"},
                            {46, 282, 0xE0E0E0E0, "\x95 Rent a house"},
                            {46, 296, 0xE0E0E0E0, "\x95 Blessing to prevent death loss"},
                        }));
}

// The status box: its heading centred at (158, 66) in white, the labels at x 46 and their values
// right-aligned at x 270; the captions centred under the purchase buttons at y 192.
TEST_F(StoreTest, TheStatusBoxAndTheCaptionsAreInTheirPlaces) {
    core->nobleDaysLeft = 12;
    auto* store = new Store(core.get());
    core->AddWindow(store);
    RecordingDriver::Install();
    store->dirty = 1;
    GFX_BeginFrame(nullptr);
    store->Paint();
    GFX_EndFrame();
    std::vector<DrawnText> upper;
    // Keeps what lies strictly between y 7 and the benefits box at 248: the status box and the
    // purchase captions.
    for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
        if (text.y > 7 && text.y < 248) upper.push_back(text);
    // The product is taken before halving: "Noble Account" has 13 characters, so it starts at 158
    // - (13 * TestCharWidth) / 2.
    const auto centred = [](int32_t x, const std::string& text) {
        return x - int32_t(text.size()) * TestCharWidth / 2;
    };
    // Right-aligned text ends at x 270: "Active", 6 characters, starts 6 character widths left of
    // it.
    const auto right = [](const std::string& text) {
        return 270 - int32_t(text.size()) * TestCharWidth;
    };
    // The caption centres 78, 158 and 238 are each button's x plus 32, half of its 64-pixel width.
    // The second and third captions are drawn as a single text.
    EXPECT_EQ(upper, (std::vector<DrawnText>{
                         {centred(158, "Noble Account"), 66, 0xFFFFFFFF, "Noble Account"},
                         {46, 86, 0xE0E0E0E0, "Status"},
                         {46, 100, 0xE0E0E0E0, "Days remaining"},
                         {right("Active"), 86, 0xE0E0E0E0, "Active"},
                         {right("12 days"), 100, 0xE0E0E0E0, "12 days"},
                         {centred(78, "+30 days"), 192, 0xE0E0E0E0, "+30 days"},
                         // "+90 days" ends three characters before "+180 days" begins.
                         {centred(158, "+90 days"), 192, 0xE0E0E0E0, "+90 days   +180 days"},
                     }));
    // "+90 days" is 8 characters and is followed by 3 spaces, so "+180 days" begins 11 characters
    // after the run's start. This must equal where centring on 238 would put it.
    EXPECT_EQ(centred(158, "+90 days") + 11 * TestCharWidth, centred(238, "+180 days"));
}

// "ok" (34), the close button (9) and Enter close the store without buying.
TEST_F(StoreTest, OkCloseAndEnterCloseWithoutBuying) {
    // One connection spans all three closings, so the final check proves none of them sent
    // anything. A way of 0 stands for Enter through OnSubmit.
    RecordingConnection connection(core.get());
    for (uint32_t way : {ButtonId::Ok, ButtonId::Close, uint32_t(0)}) {
        auto* store = new Store(core.get());
        core->AddWindow(store);
        if (way) store->OnCommand(store->FindButton(way));
        else store->OnSubmit();
        EXPECT_EQ(core->FindWindow(WindowType::Store), nullptr) << way;
    }
    EXPECT_TRUE(connection.SentPayloads().empty());
    // Unlike a purchase, closing leaves no message window behind.
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
}

TEST_F(StoreTest, APurchaseSendsOneRequestAndCloses) {
    RecordingConnection connection(core.get());
    auto* store = new Store(core.get());
    core->AddWindow(store);
    // 0x1E is 30, so FirstPurchaseButton is the 30-day button.
    Button* thirtyDays = store->FindButton(Store::FirstPurchaseButton);
    ASSERT_NE(thirtyDays, nullptr);
    store->OnCommand(thirtyDays);
    EXPECT_EQ(connection.SentPayloads(1),
              (std::vector<std::vector<uint8_t>>{{0xE1, 0x1E, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(core->FindWindow(WindowType::Store), nullptr);
    // The hint must be the last window in the list after the store is gone.
    auto* hint = dynamic_cast<Message*>(core->windows.back());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->name, "Store");
    EXPECT_EQ(hint->text,
              "Your order has been requested. Please approve the order via the Steam overlay.\n"
              "If the Steam overlay does not appear, change your video driver to OpenGL.");
}

}  // namespace
