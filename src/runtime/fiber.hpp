// A body that runs on a stack of its own and suspends: the mechanism under generators. The
// owner calls resume() to run the body on the calling thread until the body calls suspend() or
// returns; the next resume() continues right after that suspend(), possibly on another thread.
//
// Rules of use:
// - One thread at a time touches a fiber (the interpreter's state lock guarantees it).
// - resume() of a running fiber (a body stepping itself or an outer fiber) does nothing and
//   answers Step::AlreadyRunning, so the owner can report "generator already executing".
// - A suspended fiber must be brought to its end before it is destroyed: the owner calls
//   unwind(), whose pending suspend() answers Wake::Unwind, and the body returns through its
//   error values without running further user code. A fresh fiber is unwound without running
//   its body. Destroying a fiber that is suspended or running is a fault of the owner: it
//   asserts in debug builds, and otherwise its stacks stay mapped (counted in
//   FiberStackStats::leaked) because frames on them may still be pointed at.
// - Frames that may suspend must not keep the address of a thread-local across the call that
//   suspends (compilers reuse it, and the frame may continue on another thread): read
//   thread-locals through out-of-line functions, as active_segment() does.
// - std::bad_alloc thrown by the body ends the fiber and is rethrown by resume().
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "runtime/stack.hpp"

namespace quorvane {

// The stack a fiber starts on; grow_stack inside it opens segments once a quarter is left.
inline constexpr std::size_t FIBER_STACK_SIZE = 256 * 1024;
// Finished fibers' stacks kept for new fibers: a few by each thread, which takes and gives them
// without a lock, then more process-wide.
inline constexpr std::size_t FIBER_STACKS_PER_THREAD = 4;
inline constexpr std::size_t FIBER_STACK_POOL = 64;

class Fiber {
public:
    using Body = void (*)(Fiber& fiber, void* data);

    enum class State : std::uint8_t { Fresh, Suspended, Running, Finished };
    // Refused: the system would not map the stack of a fresh fiber; nothing ran and the
    // fiber is still fresh.
    enum class Step : std::uint8_t { Suspended, Finished, AlreadyRunning, Refused };
    enum class Wake : std::uint8_t { Proceed, Unwind };

    // The fixed memory charge of a live fiber: its initial stack with its guard page (the
    // record itself is small and held by the owner).
    static constexpr std::size_t CHARGE = FIBER_STACK_SIZE + 4096;

    // The stack is mapped at the first resume(), not here.
    Fiber(Body body, void* data) : body_(body), data_(data) {}
    // `callable(fiber)` must outlive the fiber.
    template <typename F>
    requires std::is_invocable_v<F&, Fiber&>
    explicit Fiber(F& callable)
        : Fiber([](Fiber& f, void* c) { (*static_cast<F*>(c))(f); }, &callable) {}
    ~Fiber() {
        if (state_ != State::Fresh) end_started();
    }
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    State state() const { return state_; }

    // Runs the body until it suspends or returns; `sent` is what sent() reads inside it.
    // A finished fiber answers Step::Finished and runs nothing.
    [[nodiscard]] Step resume(void* sent = nullptr);
    // Resumes with the request to end: the pending suspend() answers Wake::Unwind. A fresh
    // fiber finishes without running.
    [[nodiscard]] Step unwind();

    // Inside the body of the innermost running fiber: returns control to whoever resumed it
    // and answers how it was resumed again. `yielded` is what yielded() reads outside.
    [[nodiscard]] Wake suspend(void* yielded = nullptr);

    // resume() and suspend() inlined into the caller, for the loops that step fibers; they
    // leave sent() and yielded() as they were. Defined in fiber_switch.hpp, which a file must
    // include to use them.
    [[nodiscard]] inline Step resume_inline();
    [[nodiscard]] inline Wake suspend_inline();

    void* sent() const { return sent_; }
    void* yielded() const { return yielded_; }

    // The innermost fiber running on this thread, or nullptr.
    static Fiber* current();

private:
    struct Entry;

    // Maps the stack and makes the body's context, at the first resume; false when the
    // system refuses the stack.
    bool start();
    // The destructor's part for a fiber that has started.
    void end_started();
    inline Step switch_in(Wake wake);
    // Rethrows what the body threw, once it has finished.
    void rethrow_failure();

    Body body_;
    void* data_;
    State state_ = State::Fresh;
    Wake wake_ = Wake::Proceed;
    void* sent_ = nullptr;
    void* yielded_ = nullptr;
    StackSegment stack_;
    // The segment active when the body suspended: where it continues.
    const StackSegment* resume_segment_ = nullptr;
    // Where the red zone of that segment begins.
    std::uintptr_t resume_red_zone_ = 0;
    // Recursion-guard depth the body had entered when it suspended.
    std::uint32_t walk_depth_ = 0;
    // Boost.Context handles, kept opaque: where the body continues, and whom it returns to.
    alignas(void*) unsigned char body_context_[sizeof(void*)] = {};
    alignas(void*) unsigned char owner_context_[sizeof(void*)] = {};
    void* failure_ = nullptr; // holds a std::exception_ptr once started
    // The resumer's stack bounds, for AddressSanitizer's switch notes.
    const void* owner_bottom_ = nullptr;
    std::size_t owner_size_ = 0;
};

struct FiberStackStats {
    std::size_t mapped = 0; // fiber stacks mapped now, in use or pooled
    std::size_t pooled = 0; // in the process-wide pool or kept by a thread
    std::size_t leaked = 0; // stacks of fibers destroyed while suspended or running
};

FiberStackStats fiber_stack_stats();

} // namespace quorvane
