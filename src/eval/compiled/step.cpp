#include "eval/compiled/step.hpp"

#include <optional>

namespace quorvane::eval::compiled {

namespace {

// At most one failure is pending at a time: each is taken before any other code runs.
thread_local std::optional<EvalError> pending;

} // namespace

void Step::pend(EvalError e) {
    pending.emplace(std::move(e));
    flow_ = FAILED;
}

EvalError Step::error() && {
    EvalError e = std::move(*pending);
    pending.reset();
    return e;
}

} // namespace quorvane::eval::compiled
