// Ctrl-C during a blocking `execute`. The host's SIGINT handler only notes the signal; its
// Python handler runs when the main thread runs Python code again, which a run on that thread
// does not do until it ends. While such a run lasts, a handler of ours also stops the run
// (through its cancellation flag, seen at the run's next check point or wait) and then hands
// the signal to the host's handler, whose KeyboardInterrupt the host gets once the run is over.
#pragma once

#include <atomic>
#include <memory>

namespace quorvane::binding {

class InterruptWatch {
public:
    // Watches only on the host's main thread, and only while SIGINT has a handler there.
    explicit InterruptWatch(std::shared_ptr<std::atomic<bool>> stop);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether SIGINT arrived while this watch was the innermost one.
    bool fired() const { return fired_; }

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::atomic<bool>* outer_ = nullptr; // the flag of the run this one is nested in
    bool watching_ = false;
    bool fired_ = false;
};

} // namespace quorvane::binding
