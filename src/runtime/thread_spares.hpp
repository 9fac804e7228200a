#pragma once

// Per-thread pools of spare memory (blocks, frames, list bodies kept for the next use) live
// behind one pointer each: thread-local room is scarce in an extension loaded into a process.

#include <utility>

namespace quorvane::value {

// The thread's pool of type `T`: made at the first use on a thread and freed as the thread
// ends. Null after that, so what is given back while the thread ends is simply freed.
template <typename T>
class ThreadSpares {
public:
    static T* get() {
        if (spares_ || ended_) [[likely]]
            return spares_;
        static thread_local Owner owner;
        spares_ = new T();
        return spares_;
    }

    // The pool when the thread has one, without making it.
    static T* existing() { return spares_; }

private:
    struct Owner {
        ~Owner() {
            ended_ = true;
            delete std::exchange(spares_, nullptr);
        }
    };
    static inline thread_local T* spares_ = nullptr;
    static inline thread_local bool ended_ = false;
};

} // namespace quorvane::value
