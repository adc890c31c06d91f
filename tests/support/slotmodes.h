#pragma once
// Presses on the slots of the container and equipment windows with an input mode armed: the
// use-with mode or the server's target mode. A case names where the press lands (a place the
// fixture knows), the requests it sends and the notification lines it adds ("kind:text").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Core;
class RecordingConnection;

// Where a press lands: on an item, on an empty slot, or off every slot.
enum class SlotSpot { Item, EmptySlot, OffTheSlots };

struct SlotModeCase {
    const char* name;
    SlotSpot spot;
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> notes;
};

// Arms the mode together with the drag-and-drop byte, lets `press` press at the case's spot and
// checks the requests sent since the last call, the notification lines (`notes`) and that the
// press cleared both bytes.
void ExpectSlotModeServed(Core* core, RecordingConnection& connection, uint8_t mode,
                          const SlotModeCase& c, const std::function<void(SlotSpot)>& press,
                          const std::function<std::vector<std::string>()>& notes);
