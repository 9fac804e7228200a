// Tool registry, dispatch and pending results, driven through a fake host tool that records
// what it was given and when it ran.
#include <gtest/gtest.h>

#include <thread>

#include "objects/value_equal.hpp"
#include "runtime/symbol.hpp"
#include "tools/dispatch.hpp"
#include "tools/duration_text.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/resolver.hpp"
#include "tools/semaphore.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using namespace std::chrono_literals;
namespace tools = quorvane::tools;
using quorvane::Args;
using quorvane::Duration;
using quorvane::Kind;
using quorvane::Kwarg;
using quorvane::Result;
using tools::Clock;

namespace {

// Drives tool registration, dispatch and pending results with a fake tool whose calls log what
// they were given and when they ran. A test registers a FakeTool through add, and call sends a
// name and its arguments through resolve_and_dispatch. From there prepare turns the arguments into
// text for a new FakeCall, run sleeps or waits and appends a Record, and finish makes the answer
// or the error. The Log is held by shared_ptr in the fixture, the tools and the calls, because a
// call given up by its caller can still be running and write to it later.
struct Record {
    std::string arguments; // "name=repr,..." in the order given
    Clock::time_point start;
    Clock::time_point end;
};

// How the fake behaves: it sleeps (like a plain callable: it cannot be interrupted) or waits
// within its limit (like a coroutine), then answers with a text or fails.
struct Behaviour {
    // Used only while waits is false; run takes either the sleep or the wait, not both.
    std::chrono::milliseconds sleep{0};
    bool waits = false;
    // Doubles as the error message when fails is set: "boom" becomes "ValueError: boom".
    std::string answer = "ok";
    bool fails = false;
};

struct Log {
    std::mutex mutex;
    std::vector<Record> records;
    // Counts answers asked for, not calls run, so a call that ran but whose answer was dropped
    // shows up in records and not here.
    std::atomic<int> finishes{0};
};

class FakeCall : public tools::ToolCall {
public:
    FakeCall(std::shared_ptr<Log> log, Behaviour b, std::string arguments)
        : log_(std::move(log)), b_(std::move(b)), record_{std::move(arguments), {}, {}} {}

    // Logs the call however it ended, so a wait that was given up leaves a record too.
    tools::WaitEnd run(const tools::WaitLimit& limit) override {
        record_.start = Clock::now();
        tools::WaitEnd end = tools::WaitEnd::Done;
        if (b_.waits) {
            std::mutex m;
            std::condition_variable cv;
            std::unique_lock lock(m);
            // The predicate is never true and nothing notifies cv, so this wait ends only through
            // the limit, by deadline or cancellation.
            end = tools::wait_until(cv, lock, limit, [] { return false; });
        } else {
            // The limit is not looked at here, so the call sleeps its full time and reports Done
            // even when its deadline has passed.
            std::this_thread::sleep_for(b_.sleep);
        }
        record_.end = Clock::now();
        // Taken only after the sleep or wait; held any earlier, it would make parallel calls run
        // one after another and spoil the overlap test.
        std::lock_guard lock(log_->mutex);
        log_->records.push_back(record_);
        return end;
    }
    // The result has two layers: the outer one fails when the interpreter cannot make the string,
    // the inner ToolAnswer carries the tool's own failure. A failing tool is therefore a
    // successful outer result.
    Result<tools::ToolAnswer> finish() override {
        ++log_->finishes;
        if (b_.fails)
            return tools::ToolAnswer(std::unexpected(tools::ToolError{"ValueError: " + b_.answer}));
        return tools::ToolAnswer(QV_TRY(value::make_str(b_.answer)));
    }

private:
    std::shared_ptr<Log> log_;
    Behaviour b_;
    Record record_;
};

class FakeTool : public tools::ToolHandler {
public:
    FakeTool(std::shared_ptr<Log> log, Behaviour b) : log_(std::move(log)), b_(std::move(b)) {}
    // Renders the arguments to text before the call runs, so FakeCall keeps no interpreter values
    // and run touches none.
    std::expected<std::unique_ptr<tools::ToolCall>, tools::ToolError>
    prepare(tools::ToolArguments args) override {
        std::string text;
        for (const auto& [name, v] : args) {
            if (!text.empty()) text += ',';
            text += name + "=" + repr_of(v);
        }
        return std::make_unique<FakeCall>(log_, b_, std::move(text));
    }

private:
    std::shared_ptr<Log> log_;
    Behaviour b_;
};

class ToolsTest : public ValueTest {
protected:
    // Keyword names are interned in this same table by call, so their symbols mean the same to the
    // heap and to the dispatcher.
    ToolsTest() { heap.symbols = &symbols; }

    // try_insert returns the refusal text, and an empty result means the tool was accepted. A
    // failed ASSERT here leaves only add, not the test that called it.
    void add(const std::string& name, Behaviour b = {}, bool parallel = false) {
        ASSERT_FALSE(run.registry.try_insert(
            name, {std::make_shared<FakeTool>(log, std::move(b)), parallel}));
    }
    Result<Value> call(std::string_view name, std::vector<Value> positional = {},
                       std::vector<std::pair<std::string, Value>> keywords = {}) {
        std::vector<Kwarg> kw;
        for (auto& [k, v] : keywords) kw.push_back({symbols.intern(k), v});
        // The outer layer is empty when the name is not a tool call at all; the inner Result tells
        // whether the tool itself succeeded.
        auto r = tools::resolve_and_dispatch(run, name, Args{positional, kw});
        EXPECT_TRUE(r.has_value()) << name << " was not dispatched";
        if (!r) return Value();
        return std::move(*r);
    }
    // Gives an empty text when there is no interpreter error to show, so a comparison with the
    // expected message then fails instead of reading a missing error.
    static std::string error_text(const Result<Value>& r) {
        EXPECT_FALSE(r.has_value());
        if (r || !r.error().is_error()) return "";
        return r.error().interpreter_error().display();
    }
    // Returns a copy made under the lock, as calls may still be appending from other threads.
    std::vector<Record> records() {
        std::lock_guard lock(log->mutex);
        return log->records;
    }

    quorvane::SymbolTable symbols;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    tools::ToolRun run;
};

TEST_F(ToolsTest, RegistryRefusesBlockedNamesAndMergesLaterOverEarlier) {
    auto refusal = run.registry.try_insert("eval", {std::make_shared<FakeTool>(log, Behaviour{})});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "tool name 'eval' is a dangerous builtin and cannot be registered");
    EXPECT_TRUE(run.registry.empty());

    add("a", {.answer = "a"});
    add("b", {.answer = "first b"});
    add("b", {.answer = "interpreter b"});
    tools::Tools per_call;
    ASSERT_FALSE(
        per_call.try_insert("b", {std::make_shared<FakeTool>(log, Behaviour{.answer = "call b"})}));
    ASSERT_FALSE(
        per_call.try_insert("c", {std::make_shared<FakeTool>(log, Behaviour{.answer = "c"})}));
    // Keeps the registry as it was before the merge; merged_with leaves it unchanged, so assigning
    // it back at the end brings "interpreter b" back.
    const tools::Tools interpreter = run.registry;
    run.registry = interpreter.merged_with(per_call);
    // The names are a, b and c: b is in both registries but counts once.
    EXPECT_EQ(run.registry.size(), 3u);
    EXPECT_EQ(repr_of(ok(call("a"))), "'a'");
    EXPECT_EQ(repr_of(ok(call("b"))), "'call b'");
    EXPECT_EQ(repr_of(ok(call("c"))), "'c'");
    run.registry = interpreter;
    EXPECT_EQ(repr_of(ok(call("b"))), "'interpreter b'");
}

TEST_F(ToolsTest, ArgumentsAreNamedByPositionAndKeywordsReplaceThem) {
    add("t");
    ASSERT_TRUE(call("t", {I(1), S("two")}, {{"x", I(3)}}));
    // The keyword names the first positional argument: its value replaces the 1, and arg0 keeps
    // its place ahead of arg1.
    ASSERT_TRUE(call("t", {I(1), I(2)}, {{"arg0", S("kw")}}));
    ASSERT_TRUE(call("t"));
    auto r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].arguments, "arg0=1,arg1='two',x=3");
    EXPECT_EQ(r[1].arguments, "arg0='kw',arg1=2");
    EXPECT_EQ(r[2].arguments, "");
}

TEST_F(ToolsTest, BuiltinNamesAndUnknownNamesAreNotToolCalls) {
    add("print");
    add("fetch");
    EXPECT_EQ(tools::STATIC_TOOL_NAMES.front(), "print");
    EXPECT_EQ(tools::STATIC_TOOL_NAMES.back(), "dir");
    for (std::string_view name : {"print", "len", "__import__", "dir", "input", "missing"}) {
        // print was accepted by the registry and is still not dispatched, since the builtin names
        // are ruled out first; "missing" fails for want of a tool.
        EXPECT_FALSE(tools::resolve_and_dispatch(run, name, Args{}).has_value()) << name;
    }
    EXPECT_FALSE(tools::is_static_tool_name("fetch"));
    EXPECT_TRUE(records().empty());
}

TEST_F(ToolsTest, AFailingToolIsAToolErrorNamingIt) {
    add("bad", {.answer = "boom", .fails = true});
    // The prefix with the tool's name is added by dispatch; the text after it is what finish
    // returned.
    EXPECT_EQ(error_text(call("bad")), "ToolError in 'bad': ValueError: boom");
}

TEST_F(ToolsTest, TimeBudgetOfACall) {
    add("slow", {.sleep = 80ms});
    add("waiting", {.waits = true});
    add("quick");

    // Spent before the call: the tool is not called at all.
    run.max_execution_time = Duration{0, 5'000'000};
    // Durations are seconds and nanoseconds, so the budget is 5 ms; a start 10 ms in the past has
    // already overspent it.
    run.start = Clock::now() - 10ms;
    EXPECT_EQ(error_text(call("quick")),
              "ToolError in 'quick': tool timed out (no remaining execution budget)");
    EXPECT_TRUE(records().empty());

    // Neither call outlasts the budget for the run: a waiting call is given up at the deadline,
    // and a plain one, which cannot be interrupted, is left to finish on its own.
    run.max_execution_time = Duration{0, 30'000'000};
    for (const char* name : {"slow", "waiting"}) {
        // Each call gets the whole 30 ms again; without the reset the second would find the budget
        // spent.
        run.start = Clock::now();
        const std::string text = error_text(call(name));
        // The slow tool sleeps 80 ms, so returning earlier shows that dispatch did not wait for
        // it.
        EXPECT_LT(Clock::now() - run.start, 80ms);
        EXPECT_TRUE(
            text.starts_with(std::string("ToolError in '") + name + "': tool timed out after "))
            << text;
        // The elapsed time in the middle varies from run to run, so only the two ends of the
        // message are compared.
        EXPECT_TRUE(text.ends_with("ms (max_execution_time budget)")) << text;
    }
    // Gives the abandoned slow call time to wake and log itself, so that both records are there to
    // count.
    std::this_thread::sleep_for(100ms);
    auto r = records();
    ASSERT_EQ(r.size(), 2u);
    // The late answer of the plain call was dropped.
    EXPECT_EQ(log->finishes.load(), 0);

    // No time limit: a tool may take as long as it likes.
    run.max_execution_time.reset();
    EXPECT_EQ(repr_of(ok(call("slow"))), "'ok'");
}

TEST_F(ToolsTest, DurationText) {
    // The unit is the largest one with a non-zero whole part, and trailing zeros go: 1'500'000 ns
    // is 1.5ms, while 3 s and 1 ns keep all nine decimals.
    const std::pair<Duration, const char*> cases[] = {
        {{2, 0}, "2s"},
        {{1, 500'000'000}, "1.5s"},
        {{0, 250'000'000}, "250ms"},
        {{0, 1'500'000}, "1.5ms"},
        {{0, 12'000}, "12\u00b5s"},
        {{0, 999}, "999ns"},
        {{0, 0}, "0ns"},
        {{3, 1}, "3.000000001s"},
    };
    for (const auto& [d, text] : cases) EXPECT_EQ(tools::duration_text(d), text);
}

TEST_F(ToolsTest, ParallelCallsOverlapUpToTheSemaphoreLimit) {
    add("p", {.sleep = 60ms}, true);
    for (std::uint32_t permits : {3u, 1u}) {
        // Done without the mutex: the previous round resolved all its proxies, so none of its
        // calls is still logging.
        log->records.clear();
        run.semaphore = std::make_shared<tools::ToolSemaphore>(permits);
        std::vector<Value> proxies;
        for (int i = 0; i < 3; ++i) {
            proxies.push_back(ok(call("p", {I(i)})));
            EXPECT_TRUE(proxies.back().is(Kind::LazyProxy));
        }
        EXPECT_TRUE(records().empty()) << "starting a parallel call never waits for it";
        for (const Value& p : proxies) EXPECT_EQ(repr_of(ok(tools::resolve(run, p))), "'ok'");
        auto r = records();
        ASSERT_EQ(r.size(), 3u);
        // Records are appended as calls end, so they are put in order of start before their times
        // are compared.
        std::sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.start < b.start; });
        // With three permits the second and third calls start inside the first one's 60 ms; with
        // one permit each starts only after the one before has ended.
        if (permits == 3) {
            EXPECT_LT(r[1].start, r[0].end);
            EXPECT_LT(r[2].start, r[0].end);
        } else {
            EXPECT_GE(r[1].start, r[0].end);
            EXPECT_GE(r[2].start, r[1].end);
        }
    }
}

TEST_F(ToolsTest, PendingResultsResolveOnceAndAreSharedByCopies) {
    add("p", {.sleep = 20ms, .answer = "value"}, true);
    add("bad", {.answer = "nope", .fails = true}, true);
    Value first = ok(call("p"));
    Value copy = first;
    // Makes this run the current one for the resolve calls below, which are not given a run.
    tools::ToolRunScope scope(run);
    EXPECT_EQ(repr_of(ok(tools::resolve(copy))), "'value'");
    EXPECT_EQ(repr_of(ok(tools::resolve(first))), "'value'");
    // Identity, not equality: both copies must yield the very same object.
    EXPECT_TRUE(value::is_same(ok(tools::resolve(first)), ok(tools::resolve(copy))));
    EXPECT_EQ(log->finishes.load(), 1);

    Value failing = ok(call("bad"));
    Value failing_copy = failing;
    EXPECT_EQ(error_text(tools::resolve(failing)), "ToolError in 'bad': ValueError: nope");
    EXPECT_EQ(error_text(tools::resolve(failing_copy)), "ToolError in 'bad': ValueError: nope");
    // One finish for "p" and one for "bad": a failure is kept and handed to later resolves just as
    // a value is.
    EXPECT_EQ(log->finishes.load(), 2);

    // Other values pass through.
    EXPECT_EQ(repr_of(ok(tools::resolve(I(7)))), "7");
    // A pending result passed to a tool is resolved first.
    add("echo");
    Value pending = ok(call("p"));
    ASSERT_TRUE(call("echo", {pending}));
    EXPECT_EQ(records().back().arguments, "arg0='value'");
}

TEST_F(ToolsTest, CancellationWakesWaits) {
    add("waiting", {.waits = true});
    add("pwaiting", {.waits = true}, true);
    run.cancelled = std::make_shared<std::atomic<bool>>(false);
    Value pending = ok(call("pwaiting"));
    // The thread holds its own reference to the flag, which keeps it alive whatever happens to the
    // run.
    std::thread canceller([flag = run.cancelled] {
        std::this_thread::sleep_for(30ms);
        flag->store(true);
    });
    const auto before = Clock::now();
    // No time budget is set and the fake's wait has no other end, so only the flag can bring this
    // call back.
    auto r = call("waiting");
    canceller.join();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().interpreter_error().message, "the run was cancelled");
    EXPECT_LT(Clock::now() - before, 2s);
    auto resolved = tools::resolve(run, pending);
    ASSERT_FALSE(resolved);
    EXPECT_EQ(resolved.error().interpreter_error().message, "the run was cancelled");
}

TEST_F(ToolsTest, APendingResultOutlivesItsRunWhenItIsDropped) {
    add("p", {.sleep = 30ms}, true);
    { Value dropped = ok(call("p")); }
    // The call still runs to its end on the pool.
    for (int i = 0; i < 200 && records().empty(); ++i) std::this_thread::sleep_for(5ms);
    // The loop above polls for up to 200 times 5 ms, about a second, for a call that sleeps 30 ms.
    EXPECT_EQ(records().size(), 1u);
}

} // namespace
