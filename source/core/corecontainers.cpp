// The container windows, and the other windows holding items, as the server's container
// numbers find them.
#include <vector>

#include "core/core.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/trade.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/itemplace.h"

// A window closing for good (state 3) has already sent its close and is deleted at the next
// frame: it no longer stands for its container. The server's messages that follow go past it, so
// that an opening of the same container (the first area's close of the restored windows followed
// by the server opening the backpack, in one frame) gets a window of its own rather than one about
// to go, and a close from the server sends no second close request.
Container* Core::FindContainerWindow(uint8_t index) {
    for (Window* window : windows) {
        if (window->typeId != WindowType::Container || window->state == 3) continue;
        auto* container = dynamic_cast<Container*>(window);
        if (container && container->containerIndex == index) return container;
    }
    return nullptr;
}

ItemSlots* Core::FindItemSlots(uint8_t number) {
    using namespace ItemPlace;
    switch (number) {
        case EquipmentNumber: return dynamic_cast<Equipment*>(equipmentWindow);
        case BankNumber: return Find<Bank>();
        case BrewNumber: return Find<Brew>();
        case CraftNumber: return Find<Craft>();
        case ShopNumber: return Find<Shop>();
        case PartnerOfferNumber:
        case OwnOfferNumber: {
            auto* trade = Find<Trade>();
            if (!trade) return nullptr;
            return number == OwnOfferNumber ? &trade->ownSlots : &trade->partnerSlots;
        }
        default: return FindContainerWindow(number);
    }
}

// Only the windows restored from the saved layout that the server has not opened, not every
// container window: one the server opened stays until the server or the player closes it. From
// the top of the window list down. None of them sends a close request: the server never opened
// them (Container::TellServerOfClose). One closed already has left its column: closed again, it
// would take the loot window's fading state and never be deleted.
void Core::CloseContainerWindows() {
    std::vector<Container*> restored;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* container = dynamic_cast<Container*>(*it))
            if (container->restored && container->state == 1) restored.push_back(container);
    for (Container* container : restored) {
        if (container->panel) container->panel->Close(container, false);
        else container->state = 2;
    }
}
