#include "interrupt.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvane::binding {

namespace {

// The run to stop, and whether SIGINT came; read by the handler, so lock-free atomics.
std::atomic<std::atomic<bool>*> target{nullptr};
std::atomic<bool> arrived{false};
// The host's handler, which ours passes the signal to; ours is installed while `watches` > 0.
// Watches nest only on the main thread (a tool of one run calling another Interpreter).
struct sigaction host_handler;
int watches = 0;

void on_sigint(int sig, siginfo_t* info, void* context) {
    if (std::atomic<bool>* stop = target.load()) stop->store(true);
    arrived.store(true);
    if (host_handler.sa_flags & SA_SIGINFO) {
        host_handler.sa_sigaction(sig, info, context);
    } else if (host_handler.sa_handler != SIG_DFL && host_handler.sa_handler != SIG_IGN) {
        host_handler.sa_handler(sig);
    }
}

bool on_main_thread() {
    return syscall(SYS_gettid) == getpid();
}

bool installed_is_ours() {
    struct sigaction now;
    return sigaction(SIGINT, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
           now.sa_sigaction == on_sigint;
}

} // namespace

InterruptWatch::InterruptWatch(std::shared_ptr<std::atomic<bool>> stop) : stop_(std::move(stop)) {
    if (!on_main_thread()) return;
    if (watches == 0) {
        struct sigaction current;
        if (sigaction(SIGINT, nullptr, &current) != 0) return;
        const bool handled = (current.sa_flags & SA_SIGINFO) ||
                             (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
        if (!handled) return;
        host_handler = current;
        struct sigaction ours = {};
        ours.sa_sigaction = on_sigint;
        ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&ours.sa_mask);
        if (sigaction(SIGINT, &ours, nullptr) != 0) return;
        arrived.store(false);
    }
    ++watches;
    watching_ = true;
    outer_ = target.exchange(stop_.get());
}

InterruptWatch::~InterruptWatch() {
    if (!watching_) return;
    target.store(outer_);
    fired_ = arrived.load();
    // A run this one is nested in is stopped too: the signal is for every run on the thread.
    if (fired_ && outer_) outer_->store(true);
    if (--watches == 0 && installed_is_ours()) sigaction(SIGINT, &host_handler, nullptr);
}

} // namespace quorvane::binding
