#include "tools/pool.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quorvane::tools {

namespace {

constexpr std::chrono::seconds IDLE_EXIT{30};

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::move_only_function<void()>> jobs;
    std::size_t idle = 0;
    std::size_t workers = 0;

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            const bool woken = wake.wait_for(lock, IDLE_EXIT, [this] { return !jobs.empty(); });
            --idle;
            if (!woken) {
                --workers;
                return;
            }
            std::move_only_function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr; // whatever the job held goes before the worker waits again
            lock.lock();
        }
    }
};

// Never destroyed: detached workers may still use it while the process exits.
Pool& pool() {
    static Pool* instance = new Pool;
    return *instance;
}

// Queues `job` (the pool's lock held) and wakes or starts a worker for it: false, with nothing
// queued, when a new worker is needed and the pool is at its cap and `or_wait` is false.
bool submit(Pool& p, std::unique_lock<std::mutex>& lock, std::move_only_function<void()>& job,
            bool or_wait) {
    const bool needs_worker = p.idle < p.jobs.size() + 1;
    if (needs_worker && p.workers >= MAX_POOL_THREADS && !or_wait) return false;
    p.jobs.push_back(std::move(job));
    if (!needs_worker) {
        p.wake.notify_one();
        return true;
    }
    if (p.workers >= MAX_POOL_THREADS) return true;
    ++p.workers;
    lock.unlock();
    std::thread([&p] { p.work(); }).detach();
    return true;
}

} // namespace

void pool_submit(std::move_only_function<void()> job) {
    Pool& p = pool();
    std::unique_lock lock(p.mutex);
    submit(p, lock, job, true);
}

bool pool_try_submit(std::move_only_function<void()> job) {
    Pool& p = pool();
    std::unique_lock lock(p.mutex);
    return submit(p, lock, job, false);
}

} // namespace quorvane::tools
