/*
 * Drives fibers, bodies that run on stacks of their own, through their whole life: a resume runs
 * the body until it suspends or ends, pointers pass both ways between the two sides, and unwind
 * makes a suspended body return early. The tests also move suspended bodies between threads,
 * recurse across several stack segments and count the stacks that are mapped and pooled. The
 * active segment, the current fiber and the recursion depth belong to whoever is running, so the
 * tests check that a step hands them back to the resumer. The stack counters outlast a single
 * test, so they are read relative to an earlier reading.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "objects/cycle.hpp"
#include "runtime/fiber.hpp"
#include "runtime/stack.hpp"

namespace {

using quorvane::active_segment;
using quorvane::Fiber;
using quorvane::FIBER_STACK_SIZE;
using quorvane::fiber_stack_stats;
using quorvane::remaining_stack;
using quorvane::StackSegment;
using Step = Fiber::Step;
using Wake = Fiber::Wake;

// grow_stack for the plain results of these tests, which run under no memory limit: only a
// segment the system refuses fails them.
template <typename F>
decltype(auto) grow_stack(F&& fn) {
    // The handler only throws, so its return type has to be spelled out to agree with that of fn.
    return quorvane::grow_stack_or(std::forward<F>(fn),
                                   [](std::uint64_t) -> decltype(fn()) { throw std::bad_alloc(); });
}

// Runs `fn` on a fresh thread and waits for it.
template <typename F>
void on_new_thread(F fn) {
    std::thread(fn).join();
}

TEST(Fiber, YieldsOneToNThenFinishes) {
    struct Counter {
        int n = 5;
        int received = 0;
    } c;
    // The yielded pointer refers to a local on the fiber's own stack, which stays alive while the
    // body is suspended. What the resumer sent is read after suspend returns, so it belongs to the
    // resume that woke the body.
    auto body = [](Fiber& f, void* data) {
        auto& c = *static_cast<Counter*>(data);
        for (int i = 1; i <= c.n; ++i) {
            if (f.suspend(&i) == Wake::Unwind) return;
            c.received += *static_cast<int*>(f.sent());
        }
    };
    Fiber f(body, &c);
    EXPECT_EQ(f.state(), Fiber::State::Fresh);
    int sent = 10;
    // The first resume starts the body and its sent value is never read. The next four and the
    // finishing one each deliver 10, which makes 50 from six resumes.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(f.resume(&sent), Step::Suspended);
        EXPECT_EQ(f.state(), Fiber::State::Suspended);
        EXPECT_EQ(*static_cast<int*>(f.yielded()), i);
    }
    EXPECT_EQ(f.resume(&sent), Step::Finished);
    EXPECT_EQ(f.state(), Fiber::State::Finished);
    EXPECT_EQ(c.received, 50);
    // Resuming a finished fiber reports Finished again without running the body, so the total
    // stays at 50.
    EXPECT_EQ(f.resume(&sent), Step::Finished);
    EXPECT_EQ(c.received, 50);
}

// Recursion through grow_stack that suspends at the bottom; every level checks its own frame
// survived the suspension and notes the segments it ran on.
struct Deep {
    // With at least 512 bytes of padding in a frame, this depth takes over 51 MB of stack, enough
    // to force the recursion onto several segments.
    int depth = 100000;
    std::set<const StackSegment*> segments;
    int intact = 0;
    int alive = 0; // frames whose destructor has not run

    struct Frame {
        int& alive;
        explicit Frame(int& a) : alive(a) { ++alive; }
        ~Frame() { --alive; }
    };

    bool down(Fiber& f, int level) {
        Frame frame(alive);
        // volatile keeps the compiler from dropping the writes or answering the later check
        // without reading the memory again.
        volatile char pad[512];
        pad[0] = static_cast<char>(level);
        pad[511] = static_cast<char>(level * 7);
        segments.insert(active_segment());
        bool unwound;
        if (level == depth) {
            unwound = f.suspend() == Wake::Unwind;
        } else {
            unwound = grow_stack([&] { return down(f, level + 1); });
        }
        if (pad[0] == static_cast<char>(level) && pad[511] == static_cast<char>(level * 7))
            ++intact;
        return unwound;
    }

    static void body(Fiber& f, void* data) { static_cast<Deep*>(data)->down(f, 0); }
};

TEST(Fiber, SuspendsDeepInRecursionAcrossSegmentsAndResumesOnAnotherThread) {
    Deep d;
    Fiber f(Deep::body, &d);
    ASSERT_EQ(f.resume(), Step::Suspended);
    EXPECT_GE(d.segments.size(), 3u);
    // Levels run from 0 to depth, so one more frame than depth is alive while the body is
    // suspended.
    EXPECT_EQ(d.alive, d.depth + 1);
    EXPECT_EQ(active_segment(), nullptr);
    // A recursion of our own in between must not take the suspended segments.
    struct Probe {
        static int down(int n) {
            return n ? grow_stack([&] { return down(n - 1); }) + 1 : 0;
        }
    };
    EXPECT_EQ(Probe::down(100000), 100000);
    on_new_thread([&] { EXPECT_EQ(f.resume(), Step::Finished); });
    EXPECT_EQ(d.intact, d.depth + 1);
    EXPECT_EQ(d.alive, 0);
}

TEST(Fiber, MovesBetweenThreadsWithStackBookkeepingOnEachSide) {
    struct Track {
        int rounds = 8;
        int good = 0;
    } t;
    auto body = [](Fiber& f, void* data) {
        auto& t = *static_cast<Track*>(data);
        const StackSegment* own = active_segment();
        for (int i = 0; i < t.rounds; ++i) {
            std::size_t left = remaining_stack();
            if (own && active_segment() == own && left > FIBER_STACK_SIZE / 2 &&
                left < FIBER_STACK_SIZE && Fiber::current() == &f)
                ++t.good;
            if (f.suspend() == Wake::Unwind) return;
        }
    };
    Fiber f(body, &t);
    // One resume more than there are rounds: the first eight end in a suspension and the ninth
    // lets the body finish. Each comes from a thread that did not exist during the previous step.
    for (int i = 0; i <= t.rounds; ++i) {
        on_new_thread([&] {
            std::size_t before = remaining_stack();
            Step s = f.resume();
            EXPECT_EQ(s, i < t.rounds ? Step::Suspended : Step::Finished);
            EXPECT_EQ(active_segment(), nullptr);
            EXPECT_EQ(Fiber::current(), nullptr);
            std::size_t after = remaining_stack();
            // The difference is taken larger minus smaller because the sizes are unsigned and
            // would wrap. A resumer left with the fiber's stack bounds would be off by far more
            // than a page.
            EXPECT_LT(before > after ? before - after : after - before, 4096u);
            EXPECT_GT(after, FIBER_STACK_SIZE);
        });
    }
    EXPECT_EQ(t.good, t.rounds);
}

TEST(Fiber, ManySuspendedAtOnceThenStacksArePooled) {
    constexpr int COUNT = 10000;
    auto body = [](Fiber& f, void*) { (void)f.suspend(); };
    quorvane::FiberStackStats start = fiber_stack_stats();
    std::vector<std::unique_ptr<Fiber>> fibers;
    for (int i = 0; i < COUNT; ++i) {
        fibers.push_back(std::make_unique<Fiber>(body, nullptr));
        ASSERT_EQ(fibers.back()->resume(), Step::Suspended);
    }
    // Pooled stacks are used up before new ones are mapped, so the mapped count grows by COUNT
    // less what the pool held at the start.
    EXPECT_EQ(fiber_stack_stats().mapped, start.mapped - start.pooled + COUNT);
    EXPECT_EQ(fiber_stack_stats().pooled, 0u);
    for (auto& f : fibers) ASSERT_EQ(f->resume(), Step::Finished);
    quorvane::FiberStackStats done = fiber_stack_stats();
    // The thread's own cache and the shared pool both fill to capacity, and the stacks beyond that
    // are unmapped, leaving no mapped stack outside the pools.
    EXPECT_EQ(done.pooled, quorvane::FIBER_STACKS_PER_THREAD + quorvane::FIBER_STACK_POOL);
    EXPECT_EQ(done.mapped, done.pooled);
    fibers.clear();
    // Fibers that come and go one after another map nothing new.
    for (int i = 0; i < COUNT; ++i) {
        Fiber f(body, nullptr);
        ASSERT_EQ(f.resume(), Step::Suspended);
        ASSERT_EQ(f.resume(), Step::Finished);
    }
    EXPECT_EQ(fiber_stack_stats().mapped, done.mapped);
}

// Unwinding wakes suspend with Wake::Unwind, and the body returns that answer up through its 20001
// frames so that their destructors run. A fiber that never started has no frames and is finished
// without calling its body.
TEST(Fiber, UnwindEndsASuspendedBodyAndSkipsAFreshOne) {
    Deep d;
    d.depth = 20000;
    bool unwound = false, intact = false;
    auto body = [&](Fiber& f) { unwound = d.down(f, 0); };
    {
        Fiber f(body);
        ASSERT_EQ(f.resume(), Step::Suspended);
        EXPECT_EQ(f.unwind(), Step::Finished);
        EXPECT_EQ(d.alive, 0);
        intact = d.intact == d.depth + 1;
    }
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(intact);
    int runs = 0;
    auto count = [&](Fiber&) { ++runs; };
    Fiber fresh(count);
    EXPECT_EQ(fresh.unwind(), Step::Finished);
    EXPECT_EQ(fresh.resume(), Step::Finished);
    EXPECT_EQ(runs, 0);
}

TEST(Fiber, ResumingARunningFiberIsRefused) {
    struct Pair {
        Fiber* outer = nullptr;
        Fiber* inner = nullptr;
        Step self = Step::Suspended, from_inner = Step::Suspended, inner_step = Step::Finished;
    } p;
    Fiber inner(
        [](Fiber&, void* data) {
            auto& p = *static_cast<Pair*>(data);
            // The outer fiber is waiting inside its own call to resume the inner one. It still
            // counts as running, so resuming it from here is refused just like resuming itself.
            p.from_inner = p.outer->resume();
        },
        &p);
    Fiber outer(
        [](Fiber& f, void* data) {
            auto& p = *static_cast<Pair*>(data);
            p.self = f.resume();
            p.inner_step = p.inner->resume();
        },
        &p);
    // The bodies read these pointers when they run, so both have to be set before the first
    // resume.
    p.outer = &outer;
    p.inner = &inner;
    EXPECT_EQ(outer.resume(), Step::Finished);
    EXPECT_EQ(p.self, Step::AlreadyRunning);
    EXPECT_EQ(p.from_inner, Step::AlreadyRunning);
    EXPECT_EQ(p.inner_step, Step::Finished);
}

TEST(Fiber, RecursionGuardDepthTravelsWithTheBody) {
    auto body = [](Fiber& f, void*) {
        quorvane::cycle::DepthGuard a, b;
        (void)f.suspend();
    };
    Fiber f(body, nullptr);
    std::uint32_t base = quorvane::cycle::detail::walk_depth;
    ASSERT_EQ(f.resume(), Step::Suspended);
    EXPECT_EQ(quorvane::cycle::detail::walk_depth, base);
    // The two guards in the body are released on this thread, which holds one guard of its own.
    // The depth has to end at 1: had the body's count stayed behind on the first thread, the
    // releases would be taken from this thread's count.
    on_new_thread([&] {
        quorvane::cycle::DepthGuard outer;
        ASSERT_EQ(f.resume(), Step::Finished);
        EXPECT_EQ(quorvane::cycle::detail::walk_depth, 1u);
    });
}

TEST(Fiber, OutOfMemoryInTheBodyEndsItAndReachesTheResumer) {
    Fiber f([](Fiber&, void*) { throw std::bad_alloc(); }, nullptr);
    EXPECT_THROW((void)f.resume(), std::bad_alloc);
    EXPECT_EQ(f.state(), Fiber::State::Finished);
    EXPECT_EQ(active_segment(), nullptr);
}

// Steps fibers that suspend until the system refuses a stack (the kept ones are taken first)
// under an address-space limit just above what the process has mapped; exits 0 when the
// refused fiber is still fresh and runs once the limit is lifted.
[[noreturn]] void refused_stack_leaves_the_fiber_fresh() {
    // Two more fibers than the pools can hold stacks for, so even with full pools some fiber has
    // to ask the system for a new mapping.
    static std::optional<Fiber>
        fibers[quorvane::FIBER_STACKS_PER_THREAD + quorvane::FIBER_STACK_POOL + 2];
    auto body = [](Fiber& f, void*) { (void)f.suspend(); };
    std::size_t pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    rlimit was{};
    getrlimit(RLIMIT_AS, &was);
    rlimit low = was;
    low.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 64 * 1024;
    // Exit code 2 means the limit could not be set up, as distinct from 1 for a failed check.
    if (!pages || setrlimit(RLIMIT_AS, &low) != 0) std::_Exit(2);
    int ok = 1;
    for (auto& f : fibers) {
        f.emplace(body, nullptr);
        const Step step = f->resume();
        if (step == Step::Suspended) continue;
        if (step == Step::Refused && f->state() == Fiber::State::Fresh) {
            setrlimit(RLIMIT_AS, &was);
            ok = f->resume() == Step::Suspended ? 0 : 1;
        }
        break;
    }
    for (auto& f : fibers)
        if (f && f->state() == Fiber::State::Suspended) (void)f->unwind();
    std::_Exit(ok);
}

TEST(Fiber, AStackTheSystemRefusesIsAStepValueAndTheFiberStaysFresh) {
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // the lowered address-space limit and the exit do not touch the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(refused_stack_leaves_the_fiber_fresh(), ::testing::ExitedWithCode(0), "");
}

#ifdef NDEBUG
// Frames still live on the stack of a suspended fiber, so destroying the fiber neither unmaps nor
// reuses that stack but counts it as leaked.
TEST(Fiber, DestroyingASuspendedFiberKeepsItsStack) {
    std::size_t leaked = fiber_stack_stats().leaked;
    {
        Fiber f([](Fiber& f, void*) { (void)f.suspend(); }, nullptr);
        ASSERT_EQ(f.resume(), Step::Suspended);
    }
    EXPECT_EQ(fiber_stack_stats().leaked, leaked + 1);
}
#endif

} // namespace
