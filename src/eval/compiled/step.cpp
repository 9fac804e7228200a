#include "eval/compiled/step.hpp"

#include <optional>

#include "eval/compiled/nodes.hpp"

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

Result<void> enter_stmt_slow(state::InterpreterState& s) {
    // The check that increment_ops makes of the operation counted.
    if (s.ops >= s.ops_check_at) QV_TRY(s.charge_ops(0));
    if (!s.unreachable_generators.empty()) functions::close_unreachable_generators(s);
    return {};
}

} // namespace quorvane::eval::compiled
