// Linked into the client of the coverage build only (scripts/coverage.sh). A program writes its
// coverage counts when it exits, and the end-to-end tests end their clients outright: with
// VELTOR_COVERAGE_DIR set, the client writes them every second as well, into a folder of its own
// below that one (a client ended while writing spoils no other's counts).
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);

namespace {

class CountWriter {
public:
    CountWriter() {
        const char* folder = std::getenv("VELTOR_COVERAGE_DIR");
        if (!folder) return;
        // libgcov reads its prefix each time it writes.
        std::string prefix =
            "GCOV_PREFIX=" + std::string(folder) + "/" + std::to_string(GetCurrentProcessId());
        _putenv(prefix.c_str());
        writer_ = std::thread([this] { WriteEverySecond(); });
    }

    // Before the exit's own writing, which the writer must not overlap.
    ~CountWriter() {
        if (!writer_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }

private:
    void WriteEverySecond() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
            // Written counts are added to the file's: the counters start again from zero.
            __gcov_dump();
            __gcov_reset();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread writer_;
};

CountWriter countWriter;

}  // namespace
