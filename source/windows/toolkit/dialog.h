#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "windows/toolkit/window.h"

// What sets one dialog's frame apart from another's. A dialog whose title follows the game's
// state has no name here and sets it in its own Build.
struct DialogDescriptor {
    const char* name;
    uint32_t typeId;
    int32_t width, height;
    uint32_t fontId;
    uint8_t modal, movable;
};

// A dialog laid out from its descriptor: centred in the client area, its content painted once
// into its surface, drawn as the frame, the surface, what changes between frames, the buttons
// and the hosted list, if any. Each dialog class registers its descriptor, so that every one of
// them can be walked.
class Dialog : public Window {
public:
    // Deletes the list it hosts.
    ~Dialog() override;

    // Keeps a copy of a dialog class's descriptor for the whole run and returns it.
    static const DialogDescriptor& Register(const DialogDescriptor& descriptor);
    // Every registered descriptor, in the order of registration.
    static std::vector<const DialogDescriptor*> Descriptors();

    // The reset, then the descriptor's size, the centred place, the surface, the descriptor's
    // name, type id, font and flags.
    void Build() override;
    void Paint() override;
    void Draw() override;
    // Centres the dialog; the hosted list moves with it.
    void Place(int32_t screenWidth, int32_t screenHeight) override;

    const DialogDescriptor& descriptor;

protected:
    Dialog(Core* core, const DialogDescriptor& descriptor);
    // Build with a size of the dialog's own, for a dialog sized by its content.
    void BuildFrame(int32_t frameWidth, int32_t frameHeight);
    // Makes the list the hosted `list`, owned by the dialog until the next build hosts another
    // (the old one is deleted then) or the dialog ends.
    List* HostList(List* hosted);
    // What the surface holds; the message boxes' background in the base.
    virtual void PaintContent();
    // What is drawn live each frame over the surface, under the buttons; nothing in the base.
    virtual void DrawLive() {}
    // The buttons, over what DrawLive drew; all of them, each in its own look, in the base.
    virtual void DrawDialogButtons() { DrawButtons(); }

private:
    std::unique_ptr<List> hostedList;
};
