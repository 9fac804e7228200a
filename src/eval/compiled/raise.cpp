// raise and assert: their expressions compiled, the exception made as the tree-walker makes it.
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/walker_parts.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// `raise`, `raise exc` and `raise exc from cause`: the cause is evaluated once the exception
// is made.
Step raise_stmt(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    // Every path yields an error, whether the exception asked for or a failure met while making
    // it, so one return below stamps them all with this statement.
    EvalError e = [&]() -> EvalError {
        if (!n.e) return reraise(*f.state);
        auto raised = run(f, n.e);
        if (!raised) return std::move(raised).error();
        auto exception = exception_to_raise(*raised);
        if (!exception) return std::move(exception).error();
        // A cause that fails to evaluate, or that set_cause refuses, replaces the exception
        // already made: in `raise A() from f()`, an error in f() is what propagates.
        if (n.e2) {
            auto cause = run(f, n.e2);
            if (!cause) return std::move(cause).error();
            if (auto set = set_cause(*exception, std::move(*cause)); !set)
                return std::move(set).error();
        }
        return EvalError::raise(std::move(*exception));
    }();
    return fail(stamped(f, std::move(e), n.stmt));
}

// The message expression runs only once the test has come out false, so its side effects and
// errors never show when the assertion holds.
Step assert_stmt(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        if (QV_TRY(run_test(f, n.e))) return {};
        // Null tells assertion_failure that no message was written, which differs from a message
        // whose value is None.
        if (!n.e2) return fail(assertion_failure(nullptr));
        const Value message = QV_TRY(run(f, n.e2));
        return fail(assertion_failure(&message));
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

} // namespace

// A null `e` makes raise_stmt re-raise, and a null `e2` makes it skip the cause.
const SNode* compile_raise(Compiler& c, const Raise* r) {
    const ENode* exc = r->exc ? c.expr(r->exc) : nullptr;
    const ENode* cause = r->cause ? c.expr(r->cause) : nullptr;
    SNode& n = c.stmt_node(raise_stmt, r);
    n.e = exc;
    n.e2 = cause;
    return &n;
}

const SNode* compile_assert(Compiler& c, const Assert* a) {
    const ENode* test = c.expr(a->test);
    const ENode* message = a->msg ? c.expr(a->msg) : nullptr;
    SNode& n = c.stmt_node(assert_stmt, a);
    n.e = test;
    n.e2 = message;
    return &n;
}

} // namespace quorvane::eval::compiled
