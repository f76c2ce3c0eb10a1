// A second thread for one job on a large table. The core uses one where the work splits
// in two and the machine has a second core; when no thread can be had, the caller does
// the job itself.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

// Below this many records a second thread does not pay for itself.
constexpr std::size_t kSharedWorkRecords = std::size_t{1} << 16;

class HelperThread {
public:
    // Starts job, a share of work on this many records, on a thread of its own, unless
    // they are too few, the machine has a single core or no thread can be started.
    HelperThread(std::size_t records, const std::function<void()>& job);
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;
    // Joined at the latest when it goes.
    ~HelperThread() { join(); }

    // False when the caller has to do the job itself.
    bool started() const { return started_; }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    bool started_ = false;
};
