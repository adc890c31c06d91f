// The guild window's rows, panel and menus, the founding window and the invitations window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol.h"
#include "render/font.h"
#include "support/backdrop.h"
#include "support/dialogtest.h"
#include "windows/dialogs/guild.h"
#include "windows/dialogs/guildfound.h"
#include "windows/dialogs/guildinvite.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr uint32_t ValueColour = 0xE0E0E0E0;

class GuildTest : public DialogTest {
protected:
    // The player "Hero" with the flags given, in a guild with a leader, a patron, a member and
    // two invitees.
    Guild* OpenGuild(uint8_t heroFlags) {
        GuildInfo own{300, "Wolves", 9, 0, 1, {}};
        own.members = {{"Ann", 4, 0}, {"Bob", 3, 0}, {"Cid", 1, 0}, {"Dan", 0, 0}, {"Eve", 0, 0}};
        own.members.push_back({"Hero", heroFlags, 0});
        if (heroFlags == 4) own.members[0].flags = 3;
        core->guilds = {GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}}, own};
        return Open(new Guild(core.get()));
    }
    // The rows of the menu a right click at the point opened, as "code label".
    std::vector<std::string> MenuAt(int32_t px, int32_t py, std::string* title = nullptr,
                                    uint32_t* context = nullptr) {
        Window* before = core->windows.back();
        core->windows.back()->OnRightClick(px, py);
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        if (!menu || menu == before) return {};
        std::vector<std::string> rows;
        for (const Action::Entry& entry : menu->entries)
            rows.push_back(std::to_string(entry.code) + " " + entry.label);
        if (title) *title = menu->title;
        if (context) *context = menu->context;
        core->RemoveWindow(menu);
        return rows;
    }
    // A point on a row of the member list.
    static int32_t RowY(const Guild* guild, int32_t row) {
        return guild->list->y + 4 + row * List::ItemHeight + 2;
    }
    static int32_t RowX(const Guild* guild) { return guild->list->x + 20; }
    // The rectangle that the filled rectangles of a colour span in one frame of the window with
    // the pointer at a point, as "x,y,w,h", or "" when none is drawn.
    std::string OutlineAt(Window* window, int32_t px, int32_t py, uint32_t colour) {
        PointAt(px, py);
        RecordingDriver::Take();
        window->Draw();
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
        for (const std::string& call : RecordingDriver::Take()) {
            float rx, ry, rw, rh;
            unsigned drawn;
            if (std::sscanf(call.c_str(), "FillRect(%g,%g,%g,%g,0x%X", &rx, &ry, &rw, &rh,
                            &drawn) != 5 ||
                drawn != colour)
                continue;
            const int32_t l = int32_t(rx), t = int32_t(ry), r = l + int32_t(rw),
                          b = t + int32_t(rh);
            left = any ? std::min(left, l) : l;
            top = any ? std::min(top, t) : t;
            right = any ? std::max(right, r) : r;
            bottom = any ? std::max(bottom, b) : b;
            any = true;
        }
        if (!any) return "";
        return std::to_string(left) + "," + std::to_string(top) + "," +
               std::to_string(right - left) + "," + std::to_string(bottom - top);
    }
    static std::string Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
        return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
               std::to_string(h);
    }
};

// Both windows are centred on the 800 x 600 client area, modal and movable: the guild window
// 326 x 487, the founding window 475 x 393.
TEST_F(GuildTest, TheGuildAndFoundingWindowsAreCentredModalMovableBoxes) {
    const struct {
        Window* window;
        std::vector<int32_t> rect;
    } cases[] = {{OpenGuild(1), {237, 57, 326, 487}},
                 {Open(new Guildfound(core.get())), {163, 104, 475, 393}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->name);
        EXPECT_EQ(
            (std::vector<int32_t>{c.window->x, c.window->y, c.window->width, c.window->height}),
            c.rect);
        EXPECT_TRUE(c.window->modal);
        EXPECT_TRUE(c.window->movable);
    }
}

TEST_F(GuildTest, RowsPanelAndCountFollowTheOwnRecord) {
    Guild* guild = OpenGuild(1);
    EXPECT_EQ(guild->guildId, 300u);  // not the invitation before it
    EXPECT_EQ(guild->list->items,
              (std::vector<std::string>{"Ann (leader)", "Bob", "Cid", "Dan (invited)",
                                        "Eve (invited)", "Hero"}));
    EXPECT_EQ(guild->isLeader, 0);
    const std::vector<DrawnText> drawn = Drawn(guild);
    EXPECT_EQ(DrawnIn(guild, ValueColour),
              (std::vector<std::string>{"Wolves", "1 october 2023", "Ann", "6 / 30"}));
    EXPECT_EQ(Find(drawn, "Active").colour, 0xC080F580u);
    EXPECT_EQ(Find(drawn, "0 / 2").colour, 0xC0FF8080u);
}

// The information panel's labels at x 58 and values right-aligned at x 268, and the heading
// "Members" in white centred over the list.
TEST_F(GuildTest, EveryTextOfThePanelStandsInItsPlace) {
    Guild* guild = OpenGuild(1);
    const std::vector<DrawnText> drawn = Drawn(guild);
    const auto width = [&](const std::string& text) { return guild->font->MeasureText(text); };
    // Painted into the window's surface: relative to the window.
    const auto at = [](int32_t x, int32_t y, uint32_t colour, const std::string& text) {
        return DrawnText{x, y, colour, text};
    };
    const auto row = [&](int32_t y, const std::string& label, const std::string& value,
                         uint32_t colour) {
        return std::vector<DrawnText>{at(58, y, 0xA0C0C0C0, label),
                                      at(268 - width(value), y, colour, value)};
    };
    std::vector<DrawnText> expected = {at(163 - width("Members") / 2, 210, 0xFFFFFFFF, "Members")};
    for (const std::vector<DrawnText>& pair :
         {row(76, "Name", "Wolves", ValueColour), row(90, "State", "Active", 0xC080F580),
          row(104, "Founded", "1 october 2023", ValueColour),
          row(132, "Leader", "Ann", ValueColour), row(146, "Patrons", "0 / 2", 0xC0FF8080),
          row(160, "Members", "6 / 30", ValueColour)})
        expected.insert(expected.end(), pair.begin(), pair.end());
    for (const DrawnText& text : expected)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

// Each invitation is a framed entry 50 pixels below the last, from (38, 76): "Guild" and
// "Leader" in grey at its left, the guild's and the leader's names at x + 60; the heading above
// them at (38, 56).
TEST_F(GuildTest, EveryTextOfTheInvitationsStandsInItsEntry) {
    core->guilds = {GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}},
                    GuildInfo{13, "Crows", 0, 1, 0, {{"Yan", 0, 0}}}};
    auto* invitations = Open(new Guildinvite(core.get()));
    const std::vector<DrawnText> drawn = Drawn(invitations);
    // Painted into the window's surface: relative to the window.
    const auto at = [](int32_t x, int32_t y, uint32_t colour, const std::string& text) {
        return DrawnText{x, y, colour, text};
    };
    const std::vector<DrawnText> expected = {
        at(38, 56, ValueColour, "You've been invited to join these guilds:"),
        at(48, 86, 0xA0C0C0C0, "Guild"),
        at(48, 98, 0xA0C0C0C0, "Leader"),
        at(98, 86, ValueColour, "Bears"),
        at(98, 98, ValueColour, "Zed"),
        at(48, 136, 0xA0C0C0C0, "Guild"),
        at(48, 148, 0xA0C0C0C0, "Leader"),
        at(98, 136, ValueColour, "Crows"),
        at(98, 148, ValueColour, "Yan"),
    };
    for (const DrawnText& text : expected)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

// The founding page: every line at x 38, the headings in 0xE0E0E0E0 and the others in
// 0xA0C0C0C0, bullets as the byte 0x95.
TEST_F(GuildTest, TheFoundingPageReadsLineByLine) {
    auto* founding = Open(new Guildfound(core.get()));
    std::vector<DrawnText> drawn;
    for (const DrawnText& text : Drawn(founding))
        if (text.x == 38) drawn.push_back(text);
    // Painted into the window's surface: relative to the window.
    const auto line = [](int32_t y, const std::string& text, bool heading = false) {
        return DrawnText{38, y, heading ? ValueColour : 0xA0C0C0C0u, text};
    };
    const std::vector<DrawnText> expected = {
        line(56, "Guild", true),
        line(70, "For a group of people for mutual aid or the pursuit of a common goal."),
        line(84, "\x95 Bear a unifying guild name."),
        line(98, "\x95 Use a private channel for communication."),
        line(112, "\x95 Rent a shared guild hall."),
        line(140, "Noble Requirements", true),
        line(154, "\x95 The leader must hold nobleism."),
        line(168, "\x95 It requires at least 2 noble patrons to become active."),
        line(196, "Costs", true),
        line(210, "\x95 Initial founding costs of 100,000 copper coins."),
        line(224, "\x95 Monthly costs of a guild is 10,000 copper coins per 30 days."),
        line(238, "\x95 The copper is taken from the leader's bank account."),
        line(266, "Guild name", true),
        line(280, "\x95 The name cannot be changed after the guild is founded."),
        line(294, "\x95 Has a maximum of 25 characters"),
        line(322, "After founding, you will become Leader of", true),
    };
    EXPECT_EQ(drawn, expected);
    // The name field ends the last line: no box of its own, its text in white.
    EXPECT_EQ(founding->input->framed, 0);
    founding->input->SetText("Wolves");
    RecordingDriver::Take();
    founding->input->Paint();
    EXPECT_EQ(Find(DrawnTexts(RecordingDriver::Take()), "Wolves").colour, 0xFFFFFFFFu);
    EXPECT_EQ(founding->input->x, founding->x + 280);
    EXPECT_EQ(founding->input->y, founding->y + 317);
}

// The panel names as leader the last member whose flags are exactly the leader's; a row says
// "(leader)" for any member with the leader's bit.
TEST_F(GuildTest, ThePanelsLeaderHasExactlyTheLeaderFlags) {
    const struct {
        const char* name;
        std::vector<GuildMember> members;
        std::vector<std::string> rows, values;
    } cases[] = {
        {"one leader",
         {{"Ann", 4, 0}, {"Bob", 3, 0}},
         {"Ann (leader)", "Bob"},
         {"Wolves", "1 october 2023", "Ann", "2 / 30"}},
        {"two leaders: the last",
         {{"Ann", 4, 0}, {"Bob", 4, 0}, {"Cid", 1, 0}},
         {"Ann (leader)", "Bob (leader)", "Cid"},
         {"Wolves", "1 october 2023", "Bob", "3 / 30"}},
        {"the leader's bit with others: no leader named",
         {{"Ann", 5, 0}, {"Bob", 1, 0}},
         {"Ann (leader)", "Bob"},
         {"Wolves", "1 october 2023", "2 / 30"}},
        {"no leader", {{"Bob", 1, 0}}, {"Bob"}, {"Wolves", "1 october 2023", "1 / 30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuildInfo own{300, "Wolves", 9, 0, 1, c.members};
        core->guilds = {own};
        Guild* guild = Open(new Guild(core.get()));
        EXPECT_EQ(guild->list->items, c.rows);
        EXPECT_EQ(DrawnIn(guild, ValueColour), c.values);
        guild->Close();
    }
}

// The pointer over the information panel (250 x 134 from (38, 56)) outlines it in 0xFFC0C0C0.
TEST_F(GuildTest, ThePointerOverTheInformationPanelOutlinesIt) {
    Guild* guild = OpenGuild(1);
    const int32_t gx = guild->x, gy = guild->y;
    const struct {
        const char* name;
        int32_t px, py;
        bool outlined;
    } cases[] = {
        {"its top-left corner", gx + 38, gy + 56, true},
        {"its bottom-right corner", gx + 287, gy + 189, true},
        {"left of it", gx + 37, gy + 100, false},
        {"right of it", gx + 288, gy + 100, false},
        {"above it", gx + 100, gy + 55, false},
        {"below it", gx + 100, gy + 190, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutlineAt(guild, c.px, c.py, 0xFFC0C0C0),
                  c.outlined ? Rect(gx + 38, gy + 56, 250, 134) : "");
    }
}

// A member with the leader's bit and others (flags 5: leader and member, 6: leader and patron) is
// listed as leader; when it is the player, the player has the leader's rights.
TEST_F(GuildTest, TheLeadersBitMakesALeaderWhateverTheOtherBits) {
    for (uint8_t flags : {5, 6}) {
        SCOPED_TRACE(int(flags));
        Guild* guild = OpenGuild(flags);
        EXPECT_EQ(guild->list->items.back(), "Hero (leader)");
        EXPECT_EQ(guild->isLeader, 1);
        // Bob, a patron: the leader may kick him or hand him the leadership.
        EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 1)),
                  (std::vector<std::string>{"30 Send private message", "34 Add to friendlist",
                                            "0 -", "228 Kick from Guild",
                                            "229 Transfer Leadership"}));
        EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 5)),
                  (std::vector<std::string>{"220 Invite member"}));
        guild->Close();
    }
    // Another member with flags 6 is listed as leader, and the player keeps a member's rights.
    GuildInfo own{300, "Wolves", 9, 0, 1, {{"Ann", 6, 0}, {"Hero", 1, 0}}};
    core->guilds = {own};
    Guild* guild = Open(new Guild(core.get()));
    EXPECT_EQ(guild->list->items, (std::vector<std::string>{"Ann (leader)", "Hero"}));
    EXPECT_EQ(guild->isLeader, 0);
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 0)),
              (std::vector<std::string>{"30 Send private message", "34 Add to friendlist"}));
}

TEST_F(GuildTest, TheLeaderGetsTheLeaderEntries) {
    Guild* guild = OpenGuild(4);
    EXPECT_EQ(guild->isLeader, 1);
    core->friends = {{1, 0, "Cid", 0, "", 0}};
    std::string title;
    uint32_t context = 0;
    // Bob, a patron.
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 1), &title, &context),
              (std::vector<std::string>{"30 Send private message", "34 Add to friendlist", "0 -",
                                        "228 Kick from Guild", "229 Transfer Leadership"}));
    EXPECT_EQ(title, "Bob");
    EXPECT_EQ(context, 300u);
    // Cid, a member on the friend list.
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 2)),
              (std::vector<std::string>{"30 Send private message", "0 -", "228 Kick from Guild"}));
    // Dan, only invited.
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 3)),
              (std::vector<std::string>{"30 Send private message", "34 Add to friendlist", "0 -",
                                        "221 Uninvite from Guild"}));
    // The own row and the space below the rows.
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 5), &title),
              (std::vector<std::string>{"220 Invite member"}));
    EXPECT_EQ(title, "Guild");
    EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 12), nullptr, &context),
              (std::vector<std::string>{"220 Invite member"}));
    EXPECT_EQ(context, 300u);
    // The information panel.
    EXPECT_EQ(MenuAt(guild->x + 100, guild->y + 100, nullptr, &context),
              (std::vector<std::string>{"220 Invite member"}));
    EXPECT_EQ(context, 0u);
}

TEST_F(GuildTest, MembersGetTheirOwnEntries) {
    struct Case {
        uint8_t flags;
        std::vector<std::string> rows;
    } cases[] = {
        {3, {"226 Unpatron the Guild", "224 Leave the Guild"}},
        {1, {"225 Patron the Guild", "224 Leave the Guild"}},
    };
    for (const Case& c : cases) {
        Guild* guild = OpenGuild(c.flags);
        EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 5)), c.rows);
        // Another member's menu has no leader entries, and the space below the rows none.
        EXPECT_EQ(MenuAt(RowX(guild), RowY(guild, 1)),
                  (std::vector<std::string>{"30 Send private message", "34 Add to friendlist"}));
        EXPECT_TRUE(MenuAt(RowX(guild), RowY(guild, 12)).empty());
        EXPECT_TRUE(MenuAt(guild->x + 100, guild->y + 100).empty());
        guild->Close();
    }
}

TEST_F(GuildTest, ALeftClickOnARowShowsTheHint) {
    Guild* guild = OpenGuild(1);
    guild->OnMouseUp(RowX(guild), RowY(guild, 1));
    auto* hint = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->title, MakeColorCode(128, 245, 128, 192) + "Right-click" +
                               MakeColorCode(224, 224, 224, 224) + " to show a context menu.");
}

TEST_F(GuildTest, WithoutAnOwnGuildTheOpenerOpensNothing) {
    core->guilds = {GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}}};
    auto* panel = new Paneltop(core.get(), nullptr);
    core->paneltopWindow = core->AddWindow(panel);
    panel->Refresh();
    Button* button = panel->FindButton(Paneltop::GuildButton);
    ASSERT_NE(button, nullptr);
    panel->OnCommand(button);
    EXPECT_EQ(core->FindWindow(WindowType::Guild), nullptr);
    EXPECT_NE(core->FindWindow(WindowType::Guildinvite), nullptr);
}

TEST_F(GuildTest, FoundingRefusesAnEmptyNameAndSendsTheName) {
    auto* found = Open(new Guildfound(core.get()));
    Sent();
    found->OnSubmit();
    EXPECT_EQ(LastBox(), "Friends: No name entered.");
    EXPECT_EQ(core->focusedInput, found->input);
    EXPECT_TRUE(Sent().empty());
    CloseBoxes();
    core->friends = {{1, 0, "Cid", 0, "", 1}};
    found->OnSubmit();
    EXPECT_EQ(LastBox(), "Friends & Foes: No name entered.");
    CloseBoxes();

    for (char c : std::string(26, 'w')) found->input->OnChar(uint8_t(c));
    EXPECT_EQ(found->input->text, "W" + std::string(24, 'w'));
    found->input->SetText("Wolves");
    found->OnCommand(found->FindButton(ButtonId::Yes));
    EXPECT_EQ(core->FindWindow(WindowType::Guildfound), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"e301" + Str("Wolves")}));
}

// The guild window closes on its "ok" (34), on its close button (9) and on Enter; the invitations
// window on each of its two close buttons (9: the box and "close"), on Enter and on a submit
// button (25, the command it shares with the name popups).
TEST_F(GuildTest, OkCloseAndEnterCloseTheGuildAndInvitationWindows) {
    const std::vector<uint32_t> ways = {ButtonId::Ok, ButtonId::Close, 0};
    for (uint32_t way : ways) {
        Guild* guild = OpenGuild(0);
        ASSERT_NE(core->FindWindow(WindowType::Guild), nullptr);
        if (way) guild->OnCommand(guild->FindButton(way));
        else guild->OnSubmit();
        EXPECT_EQ(core->FindWindow(WindowType::Guild), nullptr) << way;
    }
    const std::string closeBox = "", closeButton = "close", submit = "add", enter = "Enter";
    for (const std::string& way : {closeBox, closeButton, submit, enter}) {
        SCOPED_TRACE(way);
        auto* invite = Open(new Guildinvite(core.get()));
        if (way == submit) invite->AddPushButton(12, 12, ButtonId::Yes, submit);
        Button* pressed = nullptr;
        for (Button* button : invite->buttons)
            if (button->caption == way) pressed = button;
        if (way == enter) {
            invite->OnSubmit();
        } else {
            ASSERT_NE(pressed, nullptr);
            invite->OnCommand(pressed);
        }
        EXPECT_EQ(core->FindWindow(WindowType::Guildinvite), nullptr);
    }
}

TEST_F(GuildTest, TheFoundingAndInvitationWindowsAreModalAndMovable) {
    core->guilds = {GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}}};
    Window* behind = core->AddWindow(new Backdrop(core.get()));
    for (Window* dialog :
         std::vector<Window*>{new Guildfound(core.get()), new Guildinvite(core.get())}) {
        SCOPED_TRACE(dialog->name);
        Open(dialog);
        // A click beside the dialog does not reach the window behind it.
        EXPECT_NE(core->WindowAt(5, 5), behind);
        EXPECT_NE(core->WindowAt(dialog->x + 10, dialog->y + 10), behind);
        const int32_t x0 = dialog->x, y0 = dialog->y;
        dialog->OnMouseDown(x0 + 40, y0 + 5);
        dialog->OnDrag(x0 + 40 - 30, y0 + 5 + 20);
        dialog->OnMouseUp(x0 + 40 - 30, y0 + 5 + 20);
        EXPECT_EQ(dialog->x, x0 - 30);
        EXPECT_EQ(dialog->y, y0 + 20);
        dialog->Close();
    }
}

TEST_F(GuildTest, TheFoundingNameFieldMovesWithTheWindow) {
    auto* found = Open(new Guildfound(core.get()));
    const int32_t dx = found->input->x - found->x, dy = found->input->y - found->y;
    found->OnMouseDown(found->x + 40, found->y + 5);
    found->OnDrag(found->x + 40 + 25, found->y + 5 - 15);
    EXPECT_EQ(found->input->x - found->x, dx);
    EXPECT_EQ(found->input->y - found->y, dy);
}

TEST_F(GuildTest, CancellingTheFoundingTellsTheServerOnce) {
    for (uint32_t id : {uint32_t(ButtonId::No), uint32_t(ButtonId::Close)}) {
        auto* found = Open(new Guildfound(core.get()));
        Sent();
        found->OnCommand(found->FindButton(id));
        EXPECT_EQ(core->FindWindow(WindowType::Guildfound), nullptr);
        EXPECT_EQ(Sent(), (std::vector<std::string>{"e302"}));
    }
    // With the connection gone meanwhile, cancelling only closes the window.
    auto* found = Open(new Guildfound(core.get()));
    Protocol* const kept = std::exchange(core->activeConnection, nullptr);
    found->OnCommand(found->FindButton(ButtonId::No));
    EXPECT_EQ(core->FindWindow(WindowType::Guildfound), nullptr);
    core->activeConnection = kept;
}

// The pointer over an invitation outlines that entry, (38, 76 + 50 i) 274 x 40, in 0xA0C0C0C0;
// between two entries nothing is outlined.
TEST_F(GuildTest, ThePointerOverAnInvitationOutlinesIt) {
    core->guilds = {GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}},
                    GuildInfo{13, "Crows", 0, 1, 0, {{"Yan", 0, 0}}}};
    auto* invitations = Open(new Guildinvite(core.get()));
    const int32_t ix = invitations->x, iy = invitations->y;
    const struct {
        const char* name;
        int32_t px, py;
        std::string outline;
    } cases[] = {
        {"the first entry", ix + 38, iy + 76, Rect(ix + 38, iy + 76, 274, 40)},
        {"the first entry's last row", ix + 311, iy + 115, Rect(ix + 38, iy + 76, 274, 40)},
        {"the gap below it", ix + 100, iy + 116, ""},
        {"the second entry", ix + 100, iy + 126, Rect(ix + 38, iy + 126, 274, 40)},
        {"right of the entries", ix + 312, iy + 130, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutlineAt(invitations, c.px, c.py, 0xA0C0C0C0), c.outline);
    }
}

TEST_F(GuildTest, TheInvitationsWindowIsASnapshotOfTheInvitations) {
    core->guilds = {GuildInfo{300, "Wolves", 0, 0, 1, {{"Hero", 4, 0}}},
                    GuildInfo{12, "Bears", 0, 1, 0, {{"Zed", 0, 0}}}};
    auto* one = Open(new Guildinvite(core.get()));
    EXPECT_EQ(one->height, 179);
    EXPECT_EQ(DrawnIn(one, ValueColour),
              (std::vector<std::string>{"You've been invited to join a guild:", "Bears", "Zed"}));
    one->Close();

    core->guilds.push_back(GuildInfo{13, "Crows", 0, 1, 0, {{"Yan", 0, 0}}});
    core->guilds.push_back(GuildInfo{14, "Deer", 0, 1, 0, {{"Xia", 0, 0}}});
    auto* three = Open(new Guildinvite(core.get()));
    EXPECT_EQ(three->height, 279);
    EXPECT_EQ(DrawnIn(three, ValueColour)[0], "You've been invited to join these guilds:");
    const size_t before = core->windows.size();
    // The gap between the first two entries.
    three->OnMouseUp(three->x + 100, three->y + 56 + 20 + 45);
    EXPECT_EQ(core->windows.size(), before);
    // The first entry, then the second.
    three->OnMouseUp(three->x + 100, three->y + 56 + 20 + 5);
    auto* first = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->context, 12u);
    core->RemoveWindow(first);
    three->OnMouseUp(three->x + 100, three->y + 56 + 20 + 50 + 5);
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Guild");
    EXPECT_EQ(menu->context, 13u);
    ASSERT_EQ(menu->entries.size(), 2u);
    EXPECT_EQ(menu->entries[0].label, "Join guild");
    EXPECT_EQ(menu->entries[1].label, "Reject invite");
    Sent();
    menu->Execute(0);
    EXPECT_EQ(core->FindWindow(WindowType::Guildinvite), nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"e305" + U32(13)}));
}

}  // namespace
