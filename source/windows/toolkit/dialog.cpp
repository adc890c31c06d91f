/*
 * Keeps every dialog class's descriptor for the whole run and builds dialogs from them. A dialog's
 * Build sets its size, centres it, creates its surface and copies the descriptor's name, type,
 * font and flags. Paint fills the cached surface once through PaintContent. Each frame, Draw
 * stacks the frame, the cached surface, DrawLive, the buttons and any hosted list in that order.
 */
#include "windows/toolkit/dialog.h"

#include <deque>

#include "core/core.h"
#include "windows/toolkit/list.h"

namespace {

// A deque: a descriptor handed out keeps its address while more are registered.
std::deque<DialogDescriptor>& Registry() {
    static std::deque<DialogDescriptor> registry;
    return registry;
}

}  // namespace

// The reference stays valid because a deque's push_back never moves existing elements. Dialogs
// hold their descriptor by reference, so they rely on this.
const DialogDescriptor& Dialog::Register(const DialogDescriptor& descriptor) {
    Registry().push_back(descriptor);
    return Registry().back();
}

std::vector<const DialogDescriptor*> Dialog::Descriptors() {
    std::vector<const DialogDescriptor*> descriptors;
    for (const DialogDescriptor& descriptor : Registry()) descriptors.push_back(&descriptor);
    return descriptors;
}

Dialog::Dialog(Core* core, const DialogDescriptor& descriptor)
    : Window(core), descriptor(descriptor) {}

Dialog::~Dialog() = default;

void Dialog::Build() { BuildFrame(descriptor.width, descriptor.height); }

void Dialog::BuildFrame(int32_t frameWidth, int32_t frameHeight) {
    ResetLayout();
    width = frameWidth;
    height = frameHeight;
    // The size is set before Place, so centring uses the new size; the surface is created after
    // it.
    Place(int32_t(core->display.clientWidth), int32_t(core->display.clientHeight));
    CreateSurface();
    // When the descriptor has no name, the previous name is kept for the dialog's own Build to
    // set.
    if (descriptor.name) name = descriptor.name;
    typeId = descriptor.typeId;
    font = core->GetFont(descriptor.fontId);
    modal = descriptor.modal;
    movable = descriptor.movable;
}

List* Dialog::HostList(List* hosted) {
    // reset deletes any list hosted before, and `list` keeps a non-owning pointer to the new one.
    hostedList.reset(hosted);
    list = hosted;
    return hosted;
}

void Dialog::Place(int32_t screenWidth, int32_t screenHeight) {
    PlaceCentred(screenWidth, screenHeight);
    if (list) list->Place(0, 0);
}

void Dialog::PaintContent() { PaintBoxBackground(); }

void Dialog::Paint() {
    // The list is painted on its own, outside the dialog's cached surface.
    PaintCached([this] { PaintContent(); });
    if (list) list->Paint();
}

void Dialog::Draw() {
    // Drawing later puts a layer on top: the hosted list always lies over the buttons, and the
    // buttons over DrawLive.
    DrawFrame();
    DrawCached([this] { PaintContent(); });
    DrawLive();
    DrawDialogButtons();
    if (list) list->Draw();
}
