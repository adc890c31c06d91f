// The list a dialog hosts: one at a time, owned by the dialog, moved with it and deleted by the
// next build or with the dialog.
#include "windows/toolkit/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/list.h"

namespace {

// A list whose deletions the test counts.
class ProbeList : public List {
public:
    ProbeList(Core* core, Window* owner, int* deletions)
        : List(core, owner, 20, 30, 100, 60), deletions(deletions) {}
    ~ProbeList() override { ++*deletions; }
    int* deletions;
};

// Not registered: the registry is the real dialogs' catalogue.
const DialogDescriptor ProbeFrame = {"Probe", 0, 200, 150, FontId::Text, 1, 1};

class HostingDialog : public Dialog {
public:
    HostingDialog(Core* core, int* deletions) : Dialog(core, ProbeFrame), deletions(deletions) {
        Build();
    }
    void Build() override {
        Dialog::Build();
        HostList(new ProbeList(core, this, deletions));
    }
    int* deletions;
};

TEST(DialogTest, ABuildReplacesTheHostedListAndTheDialogDeletesTheLastOne) {
    std::unique_ptr<Core> core = MakeTestCore();
    int deletions = 0;
    auto* dialog = new HostingDialog(core.get(), &deletions);
    ASSERT_NE(dialog->list, nullptr);
    EXPECT_EQ(deletions, 0);
    dialog->Build();
    EXPECT_EQ(deletions, 1);
    EXPECT_NE(dialog->list, nullptr);
    delete dialog;
    EXPECT_EQ(deletions, 2);
}

// Centred on the client area; the list keeps its offset from the dialog's corner.
TEST(DialogTest, TheHostedListMovesWithTheDialog) {
    std::unique_ptr<Core> core = MakeTestCore();
    int deletions = 0;
    HostingDialog dialog(core.get(), &deletions);
    const struct {
        int32_t screenWidth, screenHeight, x, y;
    } sizes[] = {{800, 600, 300, 225}, {1024, 768, 412, 309}};
    for (const auto& size : sizes) {
        dialog.Place(size.screenWidth, size.screenHeight);
        EXPECT_EQ(dialog.x, size.x);
        EXPECT_EQ(dialog.y, size.y);
        EXPECT_EQ(dialog.list->x, size.x + 20);
        EXPECT_EQ(dialog.list->y, size.y + 30);
    }
}

// A dialog stands in the window frame: its shadows and edges come with every drawing.
TEST(DialogTest, ADialogIsDrawnInItsFrame) {
    std::unique_ptr<Core> core = MakeTestCore();
    int deletions = 0;
    HostingDialog dialog(core.get(), &deletions);
    RecordingDriver::Install();
    dialog.DrawFrame();
    const std::vector<std::string> frame = RecordingDriver::Take();
    dialog.Draw();
    const std::vector<std::string> drawn = RecordingDriver::Take();
    UseNullDriver();
    ASSERT_FALSE(frame.empty());
    EXPECT_NE(std::search(drawn.begin(), drawn.end(), frame.begin(), frame.end()), drawn.end());
}

}  // namespace
