// winprobe: a small console tool the end-to-end tests run in the client's Wine session to see
// and drive its windows from outside: list top-level windows, read message boxes, press their
// OK button and post window messages. It shares no code with the client.
// "serve" keeps running and answers commands read from standard input, one per line with
// tab-separated arguments, each answer followed by a line "done STATUS": the test harness runs
// one such probe per Wine session instead of starting Wine once per question. Started before
// any client, it also keeps the session's desktop up: the desktop process Wine starts is then
// a child of the probe, not of the first client, which it would otherwise outlive by about two
// seconds.
//
// Window handles are printed and read as hexadecimal ("0x1234"). Every listed window carries
// its process id and the X11 window Wine made for it, so a caller can tell whose window it is,
// and a message box (dialog class #32770) also the text of its Static controls.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TopWindow {
    HWND hwnd;
    DWORD processId;
    std::string className;
    std::string title;
    bool visible;
};

std::string ClassOf(HWND hwnd) {
    char name[256] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// GetWindowTextA reads another process's window text without a message, so a client that is
// busy starting cannot hold the probe up (GetWindowTextLengthA would send it one and wait).
std::string TitleOf(HWND hwnd) {
    char text[4096] = {};
    return std::string(text, GetWindowTextA(hwnd, text, sizeof text));
}

BOOL CALLBACK CollectTopWindow(HWND hwnd, LPARAM list) {
    TopWindow window{hwnd, 0, ClassOf(hwnd), TitleOf(hwnd), IsWindowVisible(hwnd) != 0};
    GetWindowThreadProcessId(hwnd, &window.processId);
    reinterpret_cast<std::vector<TopWindow>*>(list)->push_back(window);
    return TRUE;
}

std::vector<TopWindow> TopWindows() {
    std::vector<TopWindow> windows;
    EnumWindows(CollectTopWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Wine keeps the X11 window of a top-level window as a window property; 0 when it has none.
unsigned long XWindowOf(HWND hwnd) {
    return static_cast<unsigned long>(
        reinterpret_cast<ULONG_PTR>(GetPropA(hwnd, "__wine_x11_whole_window")));
}

// Texts are printed on one line, tab-separated: line breaks and tabs are escaped.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else if (c == '\t') line += "\\t";
        else if (c == '\\') line += "\\\\";
        else line += c;
    }
    return line;
}

// The text of a message box: its Static children, the icon (which has no text) left out.
BOOL CALLBACK AppendStaticText(HWND child, LPARAM text) {
    if (ClassOf(child) == "Static") {
        std::string part = TitleOf(child);
        auto& all = *reinterpret_cast<std::string*>(text);
        if (!part.empty()) all += all.empty() ? part : "\n" + part;
    }
    return TRUE;
}

std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, AppendStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool IsMessageBox(const TopWindow& window) { return window.className == "#32770"; }

void PrintWindow(const TopWindow& window) {
    std::printf("%#lx\t%lu\t%#lx\t%d\t%s\t%s\t%s\n",
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window.hwnd)),
                window.processId, XWindowOf(window.hwnd), window.visible ? 1 : 0,
                OneLine(window.className).c_str(), OneLine(window.title).c_str(),
                IsMessageBox(window) ? OneLine(BoxText(window.hwnd)).c_str() : "");
}

bool ParseNumber(const char* text, unsigned long* value) {
    char* end = nullptr;
    *value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

bool ParseWindow(const char* text, HWND* hwnd) {
    unsigned long value = 0;
    if (!ParseNumber(text, &value)) return false;
    *hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
    return IsWindow(*hwnd) != 0;
}

int List() {
    for (const TopWindow& window : TopWindows()) PrintWindow(window);
    return 0;
}

int Find(const char* className, const char* title) {
    int found = 0;
    for (const TopWindow& window : TopWindows()) {
        if (window.className == className && window.title == title) {
            PrintWindow(window);
            ++found;
        }
    }
    return found > 0 ? 0 : 1;
}

int Boxes() {
    for (const TopWindow& window : TopWindows()) {
        if (IsMessageBox(window) && window.visible) PrintWindow(window);
    }
    return 0;
}

// Milliseconds since 1 January 1970 on the host's clock, the one the test harness reads.
unsigned long long UnixTimeMs() {
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000ull) / 10000;  // 100-ns units since 1601
}

int Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (PostMessageA(hwnd, message, wParam, lParam)) return 0;
    std::fprintf(stderr, "winprobe: PostMessage failed (%lu)\n", GetLastError());
    return 1;
}

// Posts WM_CLOSE, then waits until the window's thread reads its messages again: it answers a
// message sent after the close request just before it takes that request. Prints both times.
int Close(HWND hwnd) {
    const unsigned long long postedAt = UnixTimeMs();
    if (!PostMessageA(hwnd, WM_CLOSE, 0, 0)) {
        std::fprintf(stderr, "winprobe: PostMessage failed (%lu)\n", GetLastError());
        return 1;
    }
    // Fails at once when the window is gone by then: it took the request.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result);
    std::printf("%llu %llu\n", postedAt, UnixTimeMs());
    return 0;
}

// Screen position and size of the window's client area, and 1 when it is minimised.
int Info(HWND hwnd) {
    RECT rect = {};
    POINT origin = {0, 0};
    GetClientRect(hwnd, &rect);
    ClientToScreen(hwnd, &origin);
    std::printf("%ld %ld %ld %ld %d\n", origin.x, origin.y, rect.right, rect.bottom,
                IsIconic(hwnd) ? 1 : 0);
    return 0;
}

// The client's main window answers this registered message with the number of frames it has
// run (its own name for it is the same text). It answers between frames only, so an answer with
// a new count comes as soon as that frame is drawn.
const char* const FrameCounterMessageName = "VeltorFrameCounter";
constexpr DWORD SyncTimeoutMs = 30000;
constexpr DWORD SyncPollMs = 2;

// One answer of the window to the frame counter question: the count, and when the question was
// sent (milliseconds since 1970).
struct FrameAnswer {
    DWORD_PTR count = 0;
    unsigned long long askedAt = 0;
};

// Asks the window for its frame count until it is at least `least`, and leaves that answer in
// `last` and the answer before it, if any, in `before`. Fails when the window stops answering or
// has drawn no frame for SyncTimeoutMs.
bool WaitForFrame(HWND hwnd, DWORD_PTR least, FrameAnswer* last, FrameAnswer* before = nullptr) {
    const UINT message = RegisterWindowMessageA(FrameCounterMessageName);
    const DWORD start = GetTickCount();
    for (;;) {
        FrameAnswer answer;
        answer.askedAt = UnixTimeMs();
        if (!SendMessageTimeoutA(hwnd, message, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, SyncTimeoutMs,
                                 &answer.count)) {
            std::fprintf(stderr, "winprobe: the window does not answer (%lu)\n", GetLastError());
            return false;
        }
        if (answer.count >= least) {
            *last = answer;
            return true;
        }
        if (before) *before = answer;
        if (GetTickCount() - start > SyncTimeoutMs) {
            std::fprintf(stderr, "winprobe: no new frame in %lu ms\n", SyncTimeoutMs);
            return false;
        }
        Sleep(SyncPollMs);
    }
}

// Waits until the window has run `frames` more frames than at the first answer, then prints the
// count. Input sent to the window before the first question has been handled and drawn by then.
int Sync(HWND hwnd, unsigned long frames) {
    FrameAnswer first, last;
    if (!WaitForFrame(hwnd, 0, &first) || !WaitForFrame(hwnd, first.count + frames, &last))
        return 1;
    std::printf("%lu\n", static_cast<unsigned long>(last.count));
    return 0;
}

// Waits until the window has run a frame after frame `after`, then prints its count C and three
// times (milliseconds since 1970): when a question was asked that the window answered with a
// count up to `after` (it answers between frames only, so frame C had not begun), or 0 when the
// first answer was C already; when the question was asked that it answered with C; and when
// that answer came, by which frame C had ended.
int FrameAfter(HWND hwnd, unsigned long after) {
    FrameAnswer before, last;
    if (!WaitForFrame(hwnd, DWORD_PTR(after) + 1, &last, &before)) return 1;
    const unsigned long long answeredAt = UnixTimeMs();
    std::printf("%lu %llu %llu %llu\n", static_cast<unsigned long>(last.count), before.askedAt,
                last.askedAt, answeredAt);
    return 0;
}

// The working set and peak working set, in bytes, of the process that owns the window.
int Memory(HWND hwnd) {
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) {
        std::fprintf(stderr, "winprobe: cannot open process %lu (%lu)\n", processId,
                     GetLastError());
        return 1;
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    const BOOL read = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    if (!read) {
        std::fprintf(stderr, "winprobe: no memory figures (%lu)\n", GetLastError());
        return 1;
    }
    std::printf("%llu %llu\n", static_cast<unsigned long long>(counters.WorkingSetSize),
                static_cast<unsigned long long>(counters.PeakWorkingSetSize));
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: winprobe list | find CLASS TITLE | boxes | serve | info HWND |\n"
                 "                press-ok HWND | close HWND | post HWND MSG WPARAM LPARAM |\n"
                 "                sync HWND [FRAMES] | frame-after HWND COUNT | memory HWND\n"
                 "windows print as: HWND PID XWINDOW VISIBLE CLASS TITLE BOXTEXT, tab-separated;\n"
                 "close prints when it posted WM_CLOSE and when the window took it, in\n"
                 "milliseconds since 1970; sync waits until the client has drawn FRAMES (default\n"
                 "2) more frames and prints its frame count; frame-after waits until its frame\n"
                 "count passes COUNT and prints that count, when a question was asked that found\n"
                 "COUNT or less (or 0), when the one was asked that found the count and when its\n"
                 "answer came, in milliseconds since 1970;\n"
                 "memory prints the working set and peak working set of the window's process in\n"
                 "bytes; serve says \"held\" once the desktop is up, then runs the commands of\n"
                 "its input's lines (arguments tab-separated), each followed by \"done STATUS\"\n");
    return 2;
}

// One command and its arguments, without "serve".
int Run(const std::vector<std::string>& args) {
    const size_t count = args.size();
    const std::string command = count > 0 ? args[0] : "";
    if (command == "list" && count == 1) return List();
    if (command == "boxes" && count == 1) return Boxes();
    if (command == "find" && count == 3) return Find(args[1].c_str(), args[2].c_str());

    HWND hwnd = nullptr;
    if (count < 2) return Usage();
    if (!ParseWindow(args[1].c_str(), &hwnd)) {
        std::fprintf(stderr, "winprobe: no window %s\n", args[1].c_str());
        return 1;
    }
    if (command == "info" && count == 2) return Info(hwnd);
    if (command == "press-ok" && count == 2) return Post(hwnd, WM_COMMAND, IDOK, 0);
    if (command == "close" && count == 2) return Close(hwnd);
    if (command == "memory" && count == 2) return Memory(hwnd);
    unsigned long frames = 2;
    if (command == "sync" && (count == 2 || (count == 3 && ParseNumber(args[2].c_str(), &frames))))
        return Sync(hwnd, frames);
    if (command == "frame-after" && count == 3 && ParseNumber(args[2].c_str(), &frames))
        return FrameAfter(hwnd, frames);
    unsigned long message = 0, wParam = 0, lParam = 0;
    if (command == "post" && count == 5 && ParseNumber(args[2].c_str(), &message) &&
        ParseNumber(args[3].c_str(), &wParam) && ParseNumber(args[4].c_str(), &lParam))
        return Post(hwnd, message, wParam, static_cast<LPARAM>(lParam));
    return Usage();
}

// The next line of standard input split at tabs; false at the end of the input.
bool ReadCommand(std::vector<std::string>* args) {
    args->assign(1, std::string());
    int c = std::getchar();
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (c == '\t') args->emplace_back();
        else if (c != '\r') args->back() += static_cast<char>(c);
    }
    return true;
}

// Says "held" once the desktop is up (GetDesktopWindow starts its process if none runs yet),
// then answers commands until its input ends.
int Serve() {
    GetDesktopWindow();
    std::printf("held\n");
    std::fflush(stdout);
    std::vector<std::string> args;
    while (ReadCommand(&args)) {
        const int status = Run(args);
        std::fflush(stderr);
        std::printf("done %d\n", status);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "serve") return Serve();
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
