/*
 * Jobs beyond the free permits queue up, and each one that ends starts the next or frees its
 * permit.
 */
#include "tools/semaphore.hpp"

#include "tools/pool.hpp"

namespace quorvane::tools {

void ToolSemaphore::submit(std::move_only_function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (free_ == 0) {
            waiting_.push_back(std::move(job));
            return;
        }
        --free_;
    }
    start(std::move(job));
}

void ToolSemaphore::start(std::move_only_function<void()> job) {
    // The captured self keeps the semaphore alive until finished() returns, so a shared_ptr must
    // own it.
    pool_submit([self = shared_from_this(), job = std::move(job)]() mutable {
        job();
        // Destroys the job's captures before its permit can start another job.
        job = nullptr;
        self->finished();
    });
}

// The permit passes straight to the first waiting job, if any.
void ToolSemaphore::finished() {
    std::move_only_function<void()> next;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            ++free_;
            return;
        }
        next = std::move(waiting_.front());
        waiting_.pop_front();
    }
    start(std::move(next));
}

} // namespace quorvane::tools
