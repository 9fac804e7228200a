/*
 * Runs statements by walking the syntax tree: eval_stmt charges and guards each one it walks, then
 * run_stmt picks the code for its kind. Whatever stops normal progress travels as a failed Result,
 * which includes return, break and continue as flow values, so QV_TRY unwinds them like errors.
 * run_pass turns break and continue back into loop control, and eval_try keeps flow away from the
 * except clauses. Exceptions being handled sit on the state's active_exceptions stack, which bare
 * raise and implicit context read. Loops either run compiled from the start or are walked for some
 * passes and continued there.
 */
#include "eval/classes/attribute_cache.hpp"
#include "eval/compiled/body.hpp"
#include "eval/compiled/loop_limit.hpp"
#include "eval/compiled/walker_parts.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/exceptions/try_star.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/generators.hpp"
#include "eval/imports.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/match.hpp"
#include "eval/names.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "eval/str_append.hpp"
#include "eval/with.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/stack.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/dispatch.hpp"
#include "tools/registry.hpp"

namespace quorvane::eval {

using namespace ast;
using error::FlowKind;

EvalError stamp_line(EvalError e, std::uint32_t line) {
    if (e.is_error()) {
        error::InterpreterError& ie = e.interpreter_error();
        if (ie.kind == error::ErrorKind::ToolError) {
            if (ie.message.find("at line ") == std::string::npos)
                ie.message += fill(" (at line {})", line);
        } else {
            ie.stamp_line(line);
        }
    } else if (e.is_exception() && e.value().is(Kind::Exception)) {
        value::ExceptionObject& x = *value::exception_object(e.value());
        // Zero means not stamped yet; enclosing statements stamp later and must not overwrite the
        // inner line.
        if (x.stamped_line == 0) x.stamped_line = line;
    }
    return e;
}

// Stops at the first statement that fails or leaves by flow. An empty body succeeds, so callers
// pass an absent else without testing for it.
Result<void> eval_body(Frame& f, Span<Stmt*> body) {
    for (const Stmt* s : body) QV_TRY(eval_stmt(f, s));
    return {};
}

namespace {

bool is_flow(const EvalError& e, FlowKind k) {
    return e.is_flow(k);
}

// A loop body pass: false when the loop must stop (break); other failures pass out.
Result<bool> run_pass(Frame& f, Span<Stmt*> body) {
    auto r = eval_body(f, body);
    if (r) return true;
    // The flow value has already cut the rest of the body short, so the pass counts as finished
    // and the loop goes on.
    if (is_flow(r.error(), FlowKind::Continue)) return true;
    if (is_flow(r.error(), FlowKind::Break)) return false;
    return fail(std::move(r).error());
}

// Whether loops may run compiled in `f`: not in runs with tools.
bool compiles_loops(const Frame& f) {
    // A null registry and an empty one both mean a run without tools.
    const tools::Tools* registry = f.state->run_tools;
    return f.tree && (!registry || registry->empty());
}

// A library function's first calls run on the tree-walker, where most loops end in a few
// passes: a loop that goes on past these continues in its compiled form.
constexpr std::uint64_t WALKED_PASSES = 8;

Result<void> eval_while(Frame& f, const While* w) {
    const std::uint64_t limit = while_limit(f);
    // The count is that of the pass about to start, and the limit is tested before the condition:
    // with a limit of 5, the sixth round fails without evaluating its test.
    for (std::uint64_t count = 1;; ++count) {
        if (count > limit) return fail(while_limit_exceeded(limit));
        // Passes 1 to 8 are walked and the ninth is handed over before its test runs, so no test
        // is evaluated twice. The compiled form gets the count to go on from, and its result is
        // final: the else body below is not reached from here.
        if (count > WALKED_PASSES && compiles_loops(f)) return run_compiled_while_from(f, w, count);
        if (!QV_TRY(eval_test(f, w->test))) break;
        // A break ends the loop successfully but skips the else body, which runs only once the
        // test is false.
        if (!QV_TRY(run_pass(f, w->body))) return {};
    }
    return eval_body(f, w->orelse);
}

Result<void> eval_for(Frame& f, const For* loop) {
    Value iterable = QV_TRY(eval_operand(f, loop->iter));
    Walk walk = QV_TRY(Walk::start(iterable));
    const Expr* target = loop->target;
    // A plain local name is stored straight into its slot on each pass; other targets, such as
    // tuples or attributes, need assign_target.
    const bool local_target = target->kind == ExprKind::Name &&
                              NameRef::decode(target->as<Name>()->slot).kind == NameKind::Local;
    Value item;
    for (std::uint64_t count = 1;; ++count) {
        // The handover comes before the next item is taken, so none is lost: the walk goes along
        // with eight items consumed, and the compiled form takes the ninth or finds the end.
        if (count > WALKED_PASSES && compiles_loops(f)) return run_compiled_for_from(f, loop, walk);
        if (!QV_TRY(walk.next(item))) break;
        if (local_target)
            f.locals[NameRef::decode(target->as<Name>()->slot).index] = std::move(item);
        else
            QV_TRY(assign_target(f, target, std::move(item)));
        if (!QV_TRY(run_pass(f, loop->body))) return {};
    }
    return eval_body(f, loop->orelse);
}

// Stays on the tree-walker for all its passes; break and else behave as in eval_for.
Result<void> eval_async_for(Frame& f, const For* loop) {
    Value iterable = QV_TRY(eval_operand(f, loop->iter));
    protocol::AsyncSteps steps = QV_TRY(protocol::AsyncSteps::start(iterable));
    Value item;
    while (QV_TRY(steps.next(f, item))) {
        QV_TRY(assign_target(f, loop->target, std::move(item)));
        if (!QV_TRY(run_pass(f, loop->body))) return {};
    }
    return eval_body(f, loop->orelse);
}

Result<void> eval_if(Frame& f, const If* s) {
    return eval_body(f, QV_TRY(eval_test(f, s->test)) ? s->body : s->orelse);
}

// The type expression is evaluated only when its clause is reached, so clauses after the matching
// one never run theirs.
Result<bool> clause_matches(Frame& f, const Expr* type, const Value& exception) {
    return exceptions::matches_handler(exception, QV_TRY(eval_operand(f, type)));
}

// Runs the except clause of `t` that matches `failure`, what the try body raised; `failure`
// itself leaves when none matches.
Result<void> handle_try_failure(Frame& f, const Try* t, EvalError failure) {
    Value exception = QV_TRY(exceptions::caught_exception(failure));
    // None marks a failure that except clauses cannot catch; it leaves as it came.
    if (exception.is_none()) return fail(std::move(failure));
    for (const ExceptHandler* h : t->handlers) {
        // A clause without a type takes whatever exception got this far.
        if (h->type) {
            auto matched = clause_matches(f, h->type, exception);
            // A failure in the type expression itself ends the search: it leaves with the caught
            // exception as its context, and later clauses are not tried.
            if (!matched)
                return fail(exceptions::after_pending(
                    failure, exceptions::with_context(std::move(matched).error(), exception)));
            if (!*matched) continue;
        }
        state::InterpreterState& s = *f.state;
        // The context is the exception of the enclosing handler, so it must be read before this
        // one is pushed. If B is caught inside a handler for A, B gets A as its context.
        if (!s.active_exceptions.empty())
            exceptions::set_implicit_context(exception, s.active_exceptions.back());
        NameRef ref;
        if (h->name.present) {
            ref = binding_ref(f, h->name.name);
            QV_TRY(store_name(f, h->name.name, ref, exception));
        }
        // A bare raise in the handler finds its exception at the back of this stack. The pop comes
        // before the result is examined, so push and pop stay paired whether the body succeeds,
        // fails or leaves by flow.
        s.active_exceptions.push_back(exception);
        auto r = eval_body(f, h->body);
        s.active_exceptions.pop_back();
        // The name goes away however the body ended. The outcome is discarded so that it cannot
        // replace the body's result, for instance when the handler has already deleted the name.
        if (h->name.present) (void)delete_name(f, h->name.name, ref);
        if (!r) {
            // An exception leaving the handler records the caught one as its context; flow values
            // and interpreter errors have no place for it.
            if (r.error().is_exception() && r.error().value().is(Kind::Exception))
                exceptions::set_implicit_context(r.error().value(), exception);
            return fail(exceptions::after_pending(failure, std::move(r).error()));
        }
        return r;
    }
    return fail(std::move(failure));
}

Result<void> eval_try(Frame& f, const Try* t) {
    auto r = eval_body(f, t->body);
    if (r) {
        // The else body runs outside the reach of the handlers: a failure in it goes to the
        // finally block and then outward.
        r = eval_body(f, t->orelse);
    } else if (!r.error().is_flow() && !t->handlers.empty()) {
        r = handle_try_failure(f, t, std::move(r).error());
    }
    // The finally block runs on every way out but the unwinding of a generator's body; a
    // failure of its own replaces the pending one.
    if (!t->finalbody.empty()) QV_TRY(exceptions::run_finally(f, t->finalbody, r));
    return r;
}

// The exception a raise statement raises for `v`: an exception itself, or a new instance of
// an exception class; None for anything else.
Result<Value> exception_from(const Value& v) {
    if (v.is(Kind::Exception)) return v;
    // A class raised without a call, as in `raise ValueError`, is constructed with no arguments.
    if (v.is(Kind::ExceptionType)) return exceptions::construct_exception(v, {});
    if (!v.is(Kind::Class) || !exceptions::is_exception_class(v)) return Value();
    // Instantiating a user class may yield some other object, so the result is checked before it
    // counts as an exception.
    Value made = QV_TRY(classes::instantiate(v, Args{}));
    if (made.is(Kind::Exception)) return made;
    return fail(error::ErrorKind::TypeError,
                fill("calling {} should have returned an instance of BaseException, not {}",
                     value::type_name(v), value::type_name(made)));
}

// Always ends in failure, since that is how an exception travels. The exception is evaluated and
// built before the cause expression runs.
Result<void> eval_raise(Frame& f, const Raise* r) {
    if (!r->exc) return fail(reraise(*f.state));
    Value exception = QV_TRY(exception_to_raise(QV_TRY(eval_operand(f, r->exc))));
    if (r->cause) QV_TRY(set_cause(exception, QV_TRY(eval_operand(f, r->cause))));
    return fail(EvalError::raise(std::move(exception)));
}

Result<void> eval_assert(Frame& f, const Assert* a) {
    if (QV_TRY(eval_test(f, a->test))) return {};
    if (!a->msg) return fail(assertion_failure(nullptr));
    // The message expression runs only once the test has failed, so its side effects do not occur
    // on success.
    const Value message = QV_TRY(eval_operand(f, a->msg));
    return fail(assertion_failure(&message));
}

// `target op= value`: the target's prefix is evaluated once and the result stored into the
// same object; `+=` on a list extends it in place.
Result<void> eval_aug_assign(Frame& f, const AugAssign* a) {
    const Expr* t = a->target;
    switch (t->kind) {
    case ExprKind::Name: {
        auto* n = t->as<Name>();
        const NameRef ref = NameRef::decode(n->slot);
        if (ref.kind == NameKind::Local && !is_unbound(f.locals[ref.index])) {
            // The value is read before the right side runs, which may rebind the name (:=).
            Value current = f.locals[ref.index];
            Value rhs = QV_TRY(eval_operand(f, a->value));
            // The slot may have been rebound by the right side, in which case the append declines
            // and the value read earlier is used: with s = "a", `s += (s := "x")` stores "ax".
            if (a->op == Operator::Add &&
                QV_TRY(append_in_place(&f.locals[ref.index], current, rhs)))
                return {};
            f.locals[ref.index] = QV_TRY(inplace_op(a->op, current, rhs));
            return {};
        }
        Value current = QV_TRY(load_name(f, n->id, ref));
        Value rhs = QV_TRY(eval_operand(f, a->value));
        if (a->op == Operator::Add &&
            QV_TRY(append_in_place(name_place(f, n->id, ref), current, rhs)))
            return {};
        Value result = QV_TRY(inplace_op(a->op, current, rhs));
        return store_name(f, n->id, ref, std::move(result));
    }
    case ExprKind::Attribute: {
        auto* at = t->as<Attribute>();
        Value object = QV_TRY(eval_operand(f, at->value));
        Value current = QV_TRY(classes::site_get_attribute(object, at));
        Value rhs = QV_TRY(eval_operand(f, a->value));
        Value result = QV_TRY(inplace_op(a->op, current, rhs));
        // The store goes to the object evaluated above, so the prefix runs once even though the
        // attribute is both read and written.
        return classes::site_set_attribute(object, at, std::move(result));
    }
    case ExprKind::Subscript: {
        auto* s = t->as<Subscript>();
        Value container = QV_TRY(eval_operand(f, s->value));
        Value key = QV_TRY(eval_operand(f, s->slice));
        Value current = QV_TRY(get_item(container, key));
        Value rhs = QV_TRY(eval_operand(f, a->value));
        Value result = QV_TRY(inplace_op(a->op, current, rhs));
        // The result is stored even when the operator changed the old item in place, so a
        // container that refuses the store fails after that change.
        return set_item(container, key, std::move(result));
    }
    default:
        return fail(error::ErrorKind::SyntaxError, "illegal expression for augmented assignment");
    }
}

Result<void> eval_function_def(Frame& f, const FunctionDef* d) {
    // The name is checked first, so a refused definition runs no decorator code.
    const NameRef ref = QV_TRY(definition_ref(f, d));
    // Decorators are evaluated top to bottom before the function exists; a failure reports the
    // decorator's line.
    std::vector<Value> decorators;
    for (const Expr* e : d->decorator_list) {
        auto v = eval_expr(f, e);
        if (!v) return fail(stamp_line(std::move(v).error(), e->pos.lineno));
        decorators.push_back(std::move(*v));
    }
    return bind_function(f, d, ref, decorators);
}

Result<void> run_stmt(Frame& f, const Stmt* s) {
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: return eval_function_def(f, s->as<FunctionDef>());
    case StmtKind::ClassDef: return classes::eval_class_def(f, s->as<ClassDef>());
    case StmtKind::Return: {
        auto* r = s->as<Return>();
        Value v;
        if (r->value) v = QV_TRY(eval_operand(f, r->value));
        // A bare return carries None, the default Value.
        return fail(EvalError::flow(FlowKind::Return, std::move(v)));
    }
    case StmtKind::Delete:
        // Targets go left to right; if one fails, those before it stay deleted.
        for (const Expr* t : s->as<Delete>()->targets) QV_TRY(delete_target(f, t));
        return {};
    case StmtKind::Assign: {
        auto* a = s->as<Assign>();
        // The value is evaluated once, before any target, and then given to the targets from left
        // to right, so `a = b = []` binds both names to one list.
        Value v = QV_TRY(appends_to_target(a) ? eval_append_value(f, a->value->as<BinOp>())
                                              : eval_operand(f, a->value));
        for (const Expr* t : a->targets) QV_TRY(assign_target(f, t, v));
        return {};
    }
    case StmtKind::TypeAlias:
        return fail(error::ErrorKind::RuntimeError,
                    "unsupported statement: Discriminant(6) (see "
                    "CONFORMANCE.md#unsupported-language-features)");
    case StmtKind::AugAssign: return eval_aug_assign(f, s->as<AugAssign>());
    case StmtKind::AnnAssign: return eval_ann_assign(f, s->as<AnnAssign>());
    case StmtKind::For: return eval_for(f, s->as<For>());
    case StmtKind::While: return eval_while(f, s->as<While>());
    case StmtKind::If: return eval_if(f, s->as<If>());
    case StmtKind::Try: return eval_try(f, s->as<Try>());
    case StmtKind::AsyncFor: return eval_async_for(f, s->as<For>());
    case StmtKind::With: return eval_with(f, s->as<With>(), false);
    case StmtKind::AsyncWith: return eval_with(f, s->as<With>(), true);
    case StmtKind::Match: return eval_match(f, s->as<Match>());
    case StmtKind::TryStar: return exceptions::eval_try_star(f, s->as<Try>());
    case StmtKind::Raise: return eval_raise(f, s->as<Raise>());
    case StmtKind::Assert: return eval_assert(f, s->as<Assert>());
    case StmtKind::Import: return eval_import(f, s->as<Import>());
    case StmtKind::ImportFrom: return eval_import_from(f, s->as<ImportFrom>());
    case StmtKind::Global:
    case StmtKind::Nonlocal:
    case StmtKind::Pass: return {};
    case StmtKind::Expr: {
        const Expr* e = s->as<ExprStmt>()->value;
        // A constant standing alone, such as a docstring, has no effect and is not evaluated.
        if (e->kind == ExprKind::Constant) return {};
        QV_TRY(eval_operand(f, e));
        return {};
    }
    case StmtKind::Break: return fail(EvalError::flow(FlowKind::Break));
    case StmtKind::Continue: return fail(EvalError::flow(FlowKind::Continue));
    }
    return {};
}

// Kinds listed here count toward the nesting depth in eval_stmt. A function definition is left out
// because its body does not run when it is defined.
bool is_compound(StmtKind k) {
    switch (k) {
    case StmtKind::ClassDef:
    case StmtKind::For:
    case StmtKind::AsyncFor:
    case StmtKind::While:
    case StmtKind::If:
    case StmtKind::With:
    case StmtKind::AsyncWith:
    case StmtKind::Match:
    case StmtKind::Try:
    case StmtKind::TryStar: return true;
    default: return false;
    }
}

} // namespace

// The back of the stack belongs to the innermost handler now running.
EvalError reraise(const state::InterpreterState& s) {
    if (s.active_exceptions.empty())
        return EvalError::error(error::ErrorKind::RuntimeError, "No active exception to reraise");
    return EvalError::raise(s.active_exceptions.back());
}

Result<Value> exception_to_raise(const Value& raised) {
    Value exception = QV_TRY(exception_from(raised));
    if (exception.is_none())
        return fail(error::ErrorKind::TypeError, "exceptions must derive from BaseException");
    return exception;
}

// `exception` must already be an exception object, as it is dereferenced unchecked. `from None`
// also comes here: it leaves the cause None but still suppresses the context.
Result<void> set_cause(Value& exception, Value cause) {
    if (!cause.is_none()) {
        cause = QV_TRY(exception_from(cause));
        if (cause.is_none())
            return fail(error::ErrorKind::TypeError,
                        "exception causes must derive from BaseException");
    }
    value::ExceptionObject& x = *value::exception_object(exception);
    x.cause = std::move(cause);
    x.suppress_context = true;
    return {};
}

// Null means the assert had no message. A given message becomes the single argument as a value,
// not as text, so a tuple message stays one argument. If building the exception fails, that
// failure is returned instead.
EvalError assertion_failure(const Value* message) {
    if (!message) {
        auto e = value::new_exception(Exc::AssertionError, "");
        return e ? EvalError::raise(std::move(*e)) : std::move(e).error();
    }
    auto args = value::make_tuple({*message});
    if (!args) return std::move(args).error();
    auto e = value::new_exception_args(exc_type_value(Exc::AssertionError), std::move(*args));
    return e ? EvalError::raise(std::move(*e)) : std::move(e).error();
}

Result<NameRef> definition_ref(Frame& f, const FunctionDef* d) {
    const NameRef ref = binding_ref(f, d->name);
    const std::string_view name = f.state->symbols.text(d->name);
    if (ref.kind == NameKind::Blocked)
        return fail(error::ErrorKind::SecurityError,
                    security::name_refusal(security::NameContext::FunctionName, name));
    // A definition may not take the name of one of the run's tools, which calls of that name
    // reach.
    const tools::Tools* registry = f.state->run_tools;
    // Names that is_static_tool_name accepts may be redefined even when the registry holds them.
    if (registry && !registry->empty() && registry->contains_key(name) &&
        !tools::is_static_tool_name(name))
        return fail(error::ErrorKind::SecurityError,
                    fill("'{}' is not allowed to be overridden", name));
    return ref;
}

Result<void> bind_function(Frame& f, const FunctionDef* d, NameRef ref,
                           std::span<const Value> decorators) {
    Value fn = QV_TRY(make_function(f, d->scope, d->args, d->written_name, d, nullptr));
    // Applied from last to first: with @a above @b, b receives the function and a receives b's
    // result. The values must match decorator_list index for index, since a failure takes its line
    // from there. The name is bound only after all have succeeded.
    for (std::size_t i = decorators.size(); i-- > 0;) {
        const Value arg[] = {std::move(fn)};
        auto applied = functions::call_value(decorators[i], Args{arg, {}});
        if (!applied)
            return fail(stamp_line(std::move(applied).error(), d->decorator_list[i]->pos.lineno));
        fn = std::move(*applied);
    }
    return store_name(f, d->name, ref, std::move(fn));
}

namespace {

// Lines of library code mean nothing to the script: what fails there is stamped with the line
// of the script's statement that called into it.
EvalError stamp_script_line(const Frame& f, EvalError e, std::uint32_t line) {
    if (f.globals) return e;
    return stamp_line(std::move(e), line);
}

// Loops run in their compiled form, but in runs with tools, whose calls and stores then take
// the tree-walker's paths anyway, and in library code walked on an early call, which walks a
// loop's first passes (eval_while, eval_for).
bool runs_compiled(const Frame& f, const Stmt* s) {
    if (s->kind != StmtKind::For && s->kind != StmtKind::While) return false;
    // The tree pointer is dereferenced here only because compiles_loops has already found it set.
    return compiles_loops(f) && !(*f.tree)->body_copier;
}

} // namespace

Result<void> eval_stmt(Frame& f, const Stmt* s) {
    // Compiled loops leave before the operation charge and depth count below, which cover walked
    // statements only.
    if (runs_compiled(f, s)) return run_compiled_loop(f, s);
    state::InterpreterState& st = *f.state;
    QV_TRY(st.increment_ops());
    if (!st.unreachable_generators.empty()) [[unlikely]]
        functions::close_unreachable_generators(st);
    if (!is_compound(s->kind)) {
        auto r = run_stmt(f, s);
        // return, break and continue carry no line.
        if (!r && !r.error().is_flow()) [[unlikely]]
            return fail(stamp_script_line(f, std::move(r).error(), s->pos.lineno));
        return r;
    }
    // Tested before the increment, so a refusal leaves the count balanced. With a limit of 100, a
    // statement at depth 99 still enters and one at depth 100 is refused.
    if (st.nesting_depth >= st.limits.max_recursion_depth) return fail(st.recursion_error());
    // Stack space is checked only at multiples of the stride, starting at depth 0; the levels
    // between rely on the last check.
    const bool check = st.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++st.nesting_depth;
    auto r = check ? grow_stack(st.stack_window, [&] { return run_stmt(f, s); }) : run_stmt(f, s);
    if (st.nesting_depth > 0) --st.nesting_depth;
    if (!r && !r.error().is_flow())
        return fail(stamp_script_line(f, std::move(r).error(), s->pos.lineno));
    return r;
}

} // namespace quorvane::eval
