/*
 * Runs one slot-mode case. A first SentSinceLastCall discards earlier requests, so only the
 * press's requests are compared. Both mode bytes are then set, the press is made, and the
 * requests, notes and cleared bytes are checked.
 */
#include "support/slotmodes.h"

#include <gtest/gtest.h>

#include "core/core.h"
#include "support/recordingconnection.h"

void ExpectSlotModeServed(Core* core, RecordingConnection& connection, uint8_t mode,
                          const SlotModeCase& c, const std::function<void(SlotSpot)>& press,
                          const std::function<std::vector<std::string>()>& notes) {
    connection.SentSinceLastCall();
    core->inputModes[mode] = core->inputModes[InputClickArmed] = 1;
    press(c.spot);
    EXPECT_EQ(connection.SentSinceLastCall(), c.requests);
    EXPECT_EQ(notes(), c.notes);
    EXPECT_EQ(core->inputModes[mode], 0);
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
}
