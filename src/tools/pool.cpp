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

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            const bool woken = wake.wait_for(lock, IDLE_EXIT, [this] { return !jobs.empty(); });
            --idle;
            if (!woken) return;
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

} // namespace

void pool_submit(std::move_only_function<void()> job) {
    Pool& p = pool();
    std::unique_lock lock(p.mutex);
    p.jobs.push_back(std::move(job));
    if (p.idle >= p.jobs.size()) {
        p.wake.notify_one();
        return;
    }
    lock.unlock();
    std::thread([&p] { p.work(); }).detach();
}

} // namespace quorvane::tools
