// The tool semaphore of an interpreter: at most `max_concurrent_tools` of its parallel calls
// run at once; the others wait, first come first served, in a queue rather than on a thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quorvane::tools {

class ToolSemaphore : public std::enable_shared_from_this<ToolSemaphore> {
public:
    // No permits at all would leave every parallel call waiting forever, so 0 counts as 1.
    explicit ToolSemaphore(std::uint32_t permits) : free_(permits == 0 ? 1 : permits) {}

    // Runs `job` on the worker pool once it holds a permit, and gives the permit back when
    // the job ends.
    void submit(std::move_only_function<void()> job);

private:
    void start(std::move_only_function<void()> job);
    void finished();

    std::mutex mutex_;
    std::uint32_t free_;
    std::deque<std::move_only_function<void()>> waiting_;
};

} // namespace quorvane::tools
