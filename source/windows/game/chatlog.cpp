/*
 * Writes chat logs, one folder per channel. A channel name must first pass IsLogFolderName.
 * WriteChatLog then takes the local time once, builds the day's path and the record from that
 * moment, and appends in binary mode. If the open fails, it recreates the folders and tries one
 * more time.
 */
#include "windows/game/chatlog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/platform.h"
#include "render/font.h"
#include "render/textsplit.h"

namespace {

constexpr const char* LogRoot = "logs";
// Besides these, any byte below 32 makes a name unusable.
constexpr const char* ForbiddenBytes = "/\\:*?\"<>|";
// The device names Windows opens whatever folder they stand in, also with an extension.
constexpr const char* DeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                       "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
                                       "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                       "LPT6", "LPT7", "LPT8", "LPT9"};

bool IsDeviceName(const std::string& name) {
    // Only the part before the first dot is compared, so "com1.txt" becomes "COM1" and matches. A
    // name without a dot is compared whole.
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // Trailing spaces before the extension are dropped by the system too.
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    return std::find(std::begin(DeviceNames), std::end(DeviceNames), stem) != std::end(DeviceNames);
}

}  // namespace

bool IsLogFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Windows drops a trailing dot or space, so the folder would not carry the channel's exact
    // name.
    if (name.back() == '.' || name.back() == ' ') return false;
    for (unsigned char c : name)
        if (c < 32 || std::strchr(ForbiddenBytes, c)) return false;
    return !IsDeviceName(name);
}

std::string ChatLogRecord(const SYSTEMTIME& time, const std::string& line) {
    // Tenths come from the milliseconds: 437 / 100 = 4, and % 10 keeps one digit. 14:05:09.437
    // gives "[14:05:09.4] ".
    return "[" + TwoDigits(time.wHour) + ":" + TwoDigits(time.wMinute) + ":" +
           TwoDigits(time.wSecond) + "." + std::to_string(time.wMilliseconds / 100 % 10) + "] " +
           Font::PlainText(line) + "\n";
}

std::string ChatLogPath(const std::string& name, const SYSTEMTIME& time) {
    return std::string(LogRoot) + "/" + name + "/" + std::to_string(time.wYear) + "-" +
           TwoDigits(time.wMonth) + "-" + TwoDigits(time.wDay) + ".txt";
}

void CreateChatLogFolder(const std::string& name) {
    if (!IsLogFolderName(name)) return;
    CreateDirectoryA(LogRoot, nullptr);
    CreateDirectoryA((std::string(LogRoot) + "/" + name).c_str(), nullptr);
}

void WriteChatLog(const std::string& name, const std::string& line) {
    if (!IsLogFolderName(name)) return;
    // One reading serves both path and record, so a line written at midnight gets a file date and
    // a stamp from the same day.
    const SYSTEMTIME now = LocalTime();
    const std::string path = ChatLogPath(name, now);
    // Binary append keeps the record's "\n" as it is.
    FILE* file = fopen(path.c_str(), "ab");
    if (!file) {
        // The folders went away since logging began: make them again and retry once.
        CreateChatLogFolder(name);
        file = fopen(path.c_str(), "ab");
    }
    if (!file) return;
    const std::string record = ChatLogRecord(now, line);
    fwrite(record.data(), 1, record.size(), file);
    fclose(file);
}
