#include "eval/compiled/step.hpp"

#include <optional>

namespace quorvane::eval::compiled {

namespace {

// At most one failure is pending at a time: each is taken before any other code runs.
thread_local std::optional<EvalError> pending;

} // namespace

void pend_failure(EvalError e) {
    pending.emplace(std::move(e));
}

EvalError take_failure() {
    EvalError e = std::move(*pending);
    pending.reset();
    return e;
}

} // namespace quorvane::eval::compiled
