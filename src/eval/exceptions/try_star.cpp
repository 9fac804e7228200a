// try with except* clauses, as CPython runs them: each clause takes the part of the exception
// group its class matches (a naked exception is wrapped in a group for the handler), later
// clauses see what is left, and at the end what handlers raised and what nobody handled leave
// together.
#include "eval/exceptions/try_star.hpp"

#include <unordered_set>

#include "eval/eval.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/generators.hpp"
#include "eval/names.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"

namespace quorvane::eval::exceptions {

namespace {

Result<void> check_star_type(const Value& type) {
    const std::span<const Value> items =
        type.is(Kind::Tuple) ? value::tuple_items(type) : std::span<const Value>(&type, 1);
    for (const Value& item : items) {
        if (!is_exception_class(item))
            return value::raise_error(
                Exc::TypeError,
                "catching classes that do not inherit from BaseException is not allowed");
        if (is_group_class(item))
            return value::raise_error(
                Exc::TypeError,
                "catching ExceptionGroup with except* is not allowed. Use except instead.");
    }
    return {};
}

// The leaves of groups, by identity. Each member a walk visits is an operation of the run, so
// a group of millions of members meets the run's check points as it is walked.
using Leaves = std::unordered_set<const value::Object*>;
// The bytes a leaf takes in that set, about: held against the memory limit beside the
// exceptions themselves while the set lives.
inline constexpr std::uint64_t LEAF_BYTES = 48;

Result<void> collect_leaves(const Value& e, Leaves& out) {
    QV_TRY(value::charge_work(1));
    if (!is_exception_group(e)) {
        out.insert(e.object());
        return {};
    }
    for (const Value& m : value::tuple_items(value::exception_object(e)->exceptions))
        QV_TRY(grow_stack([&] { return collect_leaves(m, out); }));
    return {};
}

// The part of `e` whose leaves are in `keep`, with the nesting and messages of `e`.
Result<Value> project(const Value& e, const Leaves& keep) {
    QV_TRY(value::charge_work(1));
    if (!is_exception_group(e)) return keep.contains(e.object()) ? e : Value();
    std::vector<Value> members;
    const auto items = value::tuple_items(value::exception_object(e)->exceptions);
    for (const Value& m : std::vector<Value>(items.begin(), items.end())) {
        Value part = QV_TRY(grow_stack([&] { return project(m, keep); }));
        if (!part.is_none()) members.push_back(std::move(part));
    }
    if (members.empty()) return Value();
    return derive_group(e, std::move(members));
}

struct Outcome {
    Value rest;                  // what no clause took (None: everything was taken)
    std::vector<Value> raised;   // new exceptions raised by handlers
    std::vector<Value> reraised; // groups handlers raised again as they received them
};

// Runs one handler on its part `match` of the exception; failures other than a raised
// exception end the statement.
Result<void> run_handler(Frame& f, const ast::ExceptHandler* h, const Value& match, Outcome& out) {
    NameRef ref;
    if (h->name.present) {
        ref = binding_ref(f, h->name.name);
        QV_TRY(store_name(f, h->name.name, ref, match));
    }
    state::InterpreterState& s = *f.state;
    s.active_exceptions.push_back(match);
    auto r = eval_body(f, h->body);
    s.active_exceptions.pop_back();
    if (h->name.present) (void)delete_name(f, h->name.name, ref);
    if (r) return {};
    EvalError e = std::move(r).error();
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return fail(std::move(e));
    if (e.value().same_payload(match)) {
        out.reraised.push_back(match);
    } else {
        set_implicit_context(e.value(), match);
        out.raised.push_back(e.value());
    }
    return {};
}

// What leaves the statement once every clause had its turn; None when nothing does.
Result<Value> reraise_value(const Value& original, bool naked, Outcome& out) {
    if (naked) {
        if (!out.raised.empty()) return out.raised.front();
        if (!out.reraised.empty()) return out.reraised.front();
        return out.rest;
    }
    Leaves keep;
    if (!out.rest.is_none()) QV_TRY(collect_leaves(out.rest, keep));
    for (const Value& g : out.reraised) QV_TRY(collect_leaves(g, keep));
    QV_TRY(value::check_room(keep.size() * LEAF_BYTES));
    Value kept = keep.empty() ? Value() : QV_TRY(project(original, keep));
    if (out.raised.empty()) return kept;
    if (!kept.is_none()) out.raised.push_back(std::move(kept));
    if (out.raised.size() == 1) return out.raised.front();
    return new_group(std::move(out.raised));
}

// The part of `rest` the clause of class expression `type` takes (None: nothing), leaving
// the remainder in `rest`. A naked exception is handed over in a group of its own.
Result<Value> take_part(Frame& f, const ast::Expr* type_expr, bool naked, Value& rest) {
    Value type = QV_TRY(eval_expr(f, type_expr));
    QV_TRY(check_star_type(type));
    if (naked) {
        if (!QV_TRY(matches_handler(rest, type))) return Value();
        Value match = QV_TRY(new_group({rest}));
        rest = Value();
        return match;
    }
    GroupSplit s = QV_TRY(split_group(rest, GroupMatcher{type, true}));
    if (!s.match.is_none()) rest = std::move(s.rest);
    return std::move(s.match);
}

Result<void> handle_star(Frame& f, const ast::Try* t, EvalError failure) {
    const Value original =
        failure.is_exception()
            ? failure.value()
            : QV_TRY(interpreter_error_to_exception(failure.interpreter_error()));
    const bool naked = !is_exception_group(original);
    Outcome out;
    out.rest = original;
    bool handled = false;
    for (const ast::ExceptHandler* h : t->handlers) {
        if (out.rest.is_none()) break;
        auto taken = take_part(f, h->type, naked, out.rest);
        if (!taken) return fail(with_context(std::move(taken).error(), original));
        if (taken->is_none()) continue;
        const Value match = std::move(*taken);
        handled = true;
        QV_TRY(run_handler(f, h, match, out));
    }
    if (!handled) return fail(std::move(failure));
    Value leaving = QV_TRY(reraise_value(original, naked, out));
    if (leaving.is_none()) return {};
    return fail(EvalError::raise(std::move(leaving)));
}

} // namespace

Result<void> eval_try_star(Frame& f, const ast::Try* t) {
    auto r = eval_body(f, t->body);
    if (r) {
        r = eval_body(f, t->orelse);
    } else if (!r.error().is_flow()) {
        const EvalError failure = std::move(r).error();
        r = handle_star(f, t, failure);
        if (!r) r = fail(after_pending(failure, std::move(r).error()));
    }
    if (!t->finalbody.empty() && (r || !functions::is_generator_unwind(r.error())))
        QV_TRY(run_finally(f, t->finalbody, r));
    return r;
}

} // namespace quorvane::eval::exceptions
