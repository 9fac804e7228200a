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

Step enter_step_slow(state::InterpreterState& s) {
    if (auto r = enter_stmt_slow(s); !r) return fail(std::move(r).error());
    return Flow::Next;
}

Step stamped_failure(const Frame& f, Step failed, const ast::Stmt* s) {
    return fail(stamped(f, std::move(failed).error(), s));
}

Step nesting_refused(state::InterpreterState& s) {
    return fail(s.recursion_error());
}

} // namespace quorvane::eval::compiled
