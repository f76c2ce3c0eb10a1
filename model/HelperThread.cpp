/*
 * Runs the job on its own thread only for at least kSharedWorkRecords records and two or more
 * reported cores.
 */
#include "model/HelperThread.h"

#include <exception>

HelperThread::HelperThread(std::size_t records, const std::function<void()>& job) {
    // hardware_concurrency gives 0 when the count is unknown, which also skips the thread.
    if (records < kSharedWorkRecords || std::thread::hardware_concurrency() < 2) return;
    try {
        thread_ = std::thread(job);
        started_ = true;
    } catch (const std::exception&) {
        // No thread to be had.
    }
}
