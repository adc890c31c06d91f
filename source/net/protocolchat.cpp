// The game state's chat and speech messages: lines for the console's channels, speech texts over
// the game field and private conversations.
#include <algorithm>

#include "core/core.h"
#include "net/protocol.h"
#include "render/converttext.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "world/creature.h"
#include "world/notification.h"
#include "world/paragraph.h"
#include "world/paragraphs.h"
#include "world/world.h"

namespace {

// Server text in the client's encoding, carrying no drawing marks: the bytes that start a colour
// escape or a smiley mark become "?".
std::string ServerText(std::string text) {
    ConvertText(text);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\0' || c == '\x01'; }, '?');
    return text;
}

// A speaker's name becomes a tab caption, a folder name and a settings value: no control bytes.
std::string ServerName(std::string name) {
    ConvertText(name);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
    return name;
}

Console* ConsoleOf(Core* core) { return dynamic_cast<Console*>(core->consoleWindow); }

}  // namespace

void Protocol::speech() {
    const uint32_t id = inBuffer.GetU32();
    const std::string text = ServerText(inBuffer.GetStringVar());
    if (inBuffer.Failed()) return;
    Creature* speaker = FindCreature(id);
    if (!speaker || core->IsMuted(speaker->name)) return;
    if (Console* console = ConsoleOf(core))
        if (Chatbox* box = console->mainChatbox)
            if (Channel* main = box->FindChannel(ChannelId::Main))
                main->AddNamedLine(speaker, text);
    if (core->world->paragraphs) core->world->paragraphs->Add(text, speaker);
}

void Protocol::private_message() {
    const std::string name = ServerName(inBuffer.GetString());
    const std::string text = ServerText(inBuffer.GetStringVar());
    if (inBuffer.Failed() || core->IsMuted(name)) return;
    Console* console = ConsoleOf(core);
    Chatbox* box = console ? console->mainChatbox : nullptr;
    if (!box) return;
    Channel* page = box->FindChannelByIdAndName(ChannelId::Private, name);
    if (!page) {
        box->OpenChannel(ChannelId::Private, name, 1);
        page = box->FindChannelByIdAndName(ChannelId::Private, name);
        core->AddNotification(NoteSocial, "There's a personal message from " + name + ".");
    }
    if (page) page->AddSpeakerText(name, text);
}

void Protocol::speech_kind() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t kind = inBuffer.GetByte();
    const std::string text = ServerText(inBuffer.GetStringVar());
    if (inBuffer.Failed()) return;
    Creature* speaker = FindCreature(id);
    if (!speaker || !core->world->paragraphs) return;
    if (core->player && core->player->position.z != speaker->position.z) return;
    core->world->paragraphs->Push(new Paragraph(core, speaker, kind, text));
}

void Protocol::channel_message() {
    const uint8_t channel = inBuffer.GetByte();
    const std::string name = ServerName(inBuffer.GetString());
    const std::string text = ServerText(inBuffer.GetStringVar());
    if (inBuffer.Failed() || core->IsMuted(name)) return;
    Console* console = ConsoleOf(core);
    if (Channel* page = console ? console->FindChannel(channel) : nullptr)
        page->AddSpeakerText(name, text);
}
