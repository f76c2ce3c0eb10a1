// The GUI tests' main: GoogleTest with a watchdog that ends a test run stuck for longer
// than kTestTimeLimit, naming the test, instead of letting it hang.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
constexpr DWORD kTestTimeLimitMilliseconds = 60000;

class Watchdog : public testing::EmptyTestEventListener {
public:
    Watchdog() {
        armed_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        InitializeCriticalSection(&lock_);
        CreateThread(nullptr, 0, watch, this, 0, nullptr);
    }

    void OnTestStart(const testing::TestInfo& test) override {
        EnterCriticalSection(&lock_);
        name_ = std::string(test.test_suite_name()) + "." + test.name();
        running_ = true;
        LeaveCriticalSection(&lock_);
        SetEvent(armed_);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        EnterCriticalSection(&lock_);
        running_ = false;
        LeaveCriticalSection(&lock_);
        SetEvent(armed_);
    }

private:
    static DWORD WINAPI watch(void* self) {
        static_cast<Watchdog*>(self)->loop();
        return 0;
    }

    // Every start or end of a test re-arms the timer; a timeout while a test runs ends the
    // process with a failure that names it.
    void loop() {
        for (;;) {
            if (WaitForSingleObject(armed_, kTestTimeLimitMilliseconds) != WAIT_TIMEOUT) continue;
            EnterCriticalSection(&lock_);
            bool stuck = running_;
            std::string name = name_;
            LeaveCriticalSection(&lock_);
            if (!stuck) continue;
            std::fprintf(stderr, "\nFAILED: watchdog: %s did not finish within %lu s\n", name.c_str(),
                         kTestTimeLimitMilliseconds / 1000);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }

    HANDLE armed_;
    CRITICAL_SECTION lock_;
    std::string name_;
    bool running_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    return RUN_ALL_TESTS();
}
