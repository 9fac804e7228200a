// How control leaves a compiled statement: on to the next, break, continue, return, or a
// failure. It comes back in one register, where a `Result<Flow>` (32 bytes) comes back through
// memory; the failure itself is kept pending for the thread, and the caller takes it as soon as
// it sees the mark, before any other code can fail in turn.
#pragma once

#include <cstdint>
#include <utility>

#include "objects/error.hpp"

namespace quorvane::eval::compiled {

enum class Flow : std::uint8_t { Next, Break, Continue, Return };

class Step {
public:
    Step(Flow f) : flow_(static_cast<std::uint8_t>(f)) {} // NOLINT: handlers return flows
    Step(std::unexpected<EvalError>&& e) {                // NOLINT: and failures
        pend(std::move(e).error());
    }

    explicit operator bool() const { return flow_ != FAILED; }
    // The flow of a step that has not failed.
    Flow operator*() const { return static_cast<Flow>(flow_); }
    // The failure of a step that has failed, taken.
    EvalError error() &&;

private:
    static constexpr std::uint8_t FAILED = 0xFF;
    [[gnu::cold]] void pend(EvalError e);

    std::uint8_t flow_ = FAILED;
};

// The step as a Result, for code that keeps the failure while more code runs.
inline Result<Flow> to_result(Step s) {
    if (s) [[likely]]
        return *s;
    return std::unexpected<EvalError>(std::move(s).error());
}

} // namespace quorvane::eval::compiled

namespace quorvane::error::detail {
// QV_TRY on a step yields its flow.
inline eval::compiled::Flow take(eval::compiled::Step&& s) {
    return *s;
}
} // namespace quorvane::error::detail
