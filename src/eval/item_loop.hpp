// The loop of a builtin over an iterable in C++ (sum, min, max, all, any, reduce, countOf,
// list(), ...): every item is charged one operation, so the operation and time limits and
// cancellation bound the loop as they bound a loop statement. Lists (by index over their live
// items, as a Walk reads them), tuples and ranges of 64-bit bounds are stepped in place; other
// iterables through a Walk, whose generators and user iterators charge for themselves.
#pragma once

#include "eval/iterate.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

// Calls `visit(item)` (giving Result<bool>: false stops) on each item in order; true when every
// item was visited, false when `visit` stopped.
template <typename Visit>
Result<bool> each_item(const Value& iterable, Visit&& visit) {
    state::InterpreterState* const s = state::current_or_null();
    switch (iterable.kind()) {
    case Kind::List: {
        const auto& items = value::list_body(iterable)->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Value item = items[i];
            if (s) QV_TRY(s->increment_ops());
            if (!QV_TRY(visit(item))) return false;
        }
        return true;
    }
    case Kind::Tuple:
        for (const Value& item : value::tuple_items(iterable)) {
            if (s) QV_TRY(s->increment_ops());
            if (!QV_TRY(visit(item))) return false;
        }
        return true;
    case Kind::Range: {
        const auto* r = iterable.as<value::RangeObject>();
        if (r->wide) break;
        const std::int64_t stop = r->stop, step = r->step;
        for (std::int64_t v = r->start; step > 0 ? v < stop : v > stop;) {
            if (s) QV_TRY(s->increment_ops());
            if (!QV_TRY(visit(Value::from_int(v)))) return false;
            if (__builtin_add_overflow(v, step, &v)) break;
        }
        return true;
    }
    default: break;
    }
    Walk w = QV_TRY(Walk::start(iterable));
    // Charged as next_charged charges, the state looked up once.
    state::InterpreterState* const charged = w.charges_itself() ? nullptr : s;
    Value item;
    while (QV_TRY(w.next(item))) {
        if (charged) QV_TRY(charged->increment_ops());
        if (!QV_TRY(visit(item))) return false;
    }
    return true;
}

} // namespace quorvane::eval
