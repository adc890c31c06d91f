/*
 * Loads the Steam API library at run time from the program's folder, resolves the entry points it
 * needs into one file-wide record, and forwards the Steam namespace's calls through them. Start
 * must come first. Until it has loaded the library and SteamAPI_Init has succeeded, running stays
 * false and the other calls do nothing. Shutdown resets the record to its empty state, so Start
 * can load the library again afterwards. The user interface is fetched through
 * SteamInternal_ContextInit, which calls FillContext on the record's context.
 */
#include "net/steam.h"

#include <windows.h>

#include <string>

namespace {

// Declared ahead because the record's context initialiser names it, while its body needs the
// record.
void FillContext(SteamContext* context);

// The loaded library's entry points; all null while it is not loaded.
struct SteamLibrary {
    HMODULE module = nullptr;
    decltype(&SteamAPI_Init) init = nullptr;
    decltype(&SteamAPI_Shutdown) shutdown = nullptr;
    decltype(&SteamAPI_RunCallbacks) runCallbacks = nullptr;
    decltype(&SteamAPI_RegisterCallback) registerCallback = nullptr;
    decltype(&SteamAPI_UnregisterCallback) unregisterCallback = nullptr;
    decltype(&SteamAPI_GetHSteamUser) getUser = nullptr;
    decltype(&SteamInternal_FindOrCreateUserInterface) findInterface = nullptr;
    decltype(&SteamInternal_ContextInit) contextInit = nullptr;
    bool running = false;
    // Starts with no user; FillContext sets one when ContextInit calls it.
    SteamContext context = {FillContext, 0, nullptr};
};

SteamLibrary steam;

void FillContext(SteamContext* context) {
    // Reached only from contextInit, after Start has resolved findInterface and getUser.
    context->user = static_cast<SteamUser*>(steam.findInterface(steam.getUser(), SteamUserVersion));
}

template <typename Function>
bool Resolve(const char* name, Function& function) {
    // GetProcAddress's result is cast through a plain function pointer to the entry point's own
    // type; a missing name gives null.
    function = reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(steam.module, name)));
    return function != nullptr;
}

bool ResolveAll() {
    // && stops at the first missing name and leaves the later pointers null.
    return Resolve("SteamAPI_Init", steam.init) && Resolve("SteamAPI_Shutdown", steam.shutdown) &&
           Resolve("SteamAPI_RunCallbacks", steam.runCallbacks) &&
           Resolve("SteamAPI_RegisterCallback", steam.registerCallback) &&
           Resolve("SteamAPI_UnregisterCallback", steam.unregisterCallback) &&
           Resolve("SteamAPI_GetHSteamUser", steam.getUser) &&
           Resolve("SteamInternal_FindOrCreateUserInterface", steam.findInterface) &&
           Resolve("SteamInternal_ContextInit", steam.contextInit);
}

// The library is taken from the program's own folder, never from the working folder.
std::string LibraryPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // 0 means failure, and a length of MAX_PATH means the path was cut short.
    if (length == 0 || length >= MAX_PATH) return "";
    const std::string program(path, length);
    // Keeps everything up to the last separator, so C:\game\client.exe gives
    // C:\game\steam_api.dll. Without a separator, npos + 1 is 0 and only the library name remains.
    return program.substr(0, program.find_last_of("\\/") + 1) + SteamLibraryName;
}

}  // namespace

bool Steam::Start() {
    // Once loaded, Start answers the earlier outcome without calling init again.
    if (steam.module) return steam.running;
    const std::string path = LibraryPath();
    if (path.empty()) return false;
    // The altered search path makes the library's own dependencies resolve from its folder.
    steam.module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!steam.module) return false;
    if (!ResolveAll()) {
        FreeLibrary(steam.module);
        // Resets every pointer to null, so nothing calls into the freed module.
        steam = SteamLibrary{};
        return false;
    }
    // After a failed init the module stays loaded, and Start keeps answering false until Shutdown.
    steam.running = steam.init();
    return steam.running;
}

void Steam::Shutdown() {
    if (!steam.module) return;
    steam.shutdown();
    FreeLibrary(steam.module);
    steam = SteamLibrary{};
}

void Steam::RunCallbacks() {
    if (steam.running) steam.runCallbacks();
}

SteamUser* Steam::User() {
    if (!steam.running) return nullptr;
    // ContextInit may call FillContext before answering the context.
    auto* context = static_cast<SteamContext*>(steam.contextInit(&steam.context));
    return context ? context->user : nullptr;
}

bool Steam::Register(SteamCallbackBase* callback, int32_t callbackId) {
    if (!steam.running) return false;
    // The library reports no outcome, so true only means Steam was running.
    steam.registerCallback(callback, callbackId);
    return true;
}

void Steam::Unregister(SteamCallbackBase* callback) {
    if (steam.running) steam.unregisterCallback(callback);
}
