#pragma once
// Winsock stopped for a test's lifetime: every start the program made is undone, so that no
// socket can be made (Wine closes the program's sockets with the last stop), and as many starts
// are made again at the end.
#include <winsock2.h>

class WinsockStopped {
public:
    WinsockStopped() {
        while (WSACleanup() == 0) ++starts_;
    }
    ~WinsockStopped() {
        WSADATA data;
        for (; starts_ > 0; --starts_) WSAStartup(MAKEWORD(2, 2), &data);
    }
    WinsockStopped(const WinsockStopped&) = delete;
    WinsockStopped& operator=(const WinsockStopped&) = delete;

private:
    int starts_ = 0;
};
