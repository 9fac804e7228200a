// The loop of a builtin over an iterable in C++ (sum, min, max, all, any, reduce, countOf,
// list(), ...): every item is charged one operation, so the operation and time limits and
// cancellation bound the loop as they bound a loop statement. Lists (by index over their live
// items, as a Walk reads them), tuples and ranges of 64-bit bounds are stepped in place; other
// iterables through a Walk, whose generators and user iterators charge for themselves.
// Generators are stepped one item at a time by a loop of their own, with no walk around them: they
// charge for their own code.
#pragma once

#include <type_traits>

#include "eval/iterate.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::functions {
// Steps a generator to its end, each item to `visit` (eval/functions/generators.hpp).
using ItemVisit = Result<bool> (*)(void* context, const Value& item);
Result<bool> each_generator_item(const Value& generator, ItemVisit visit, void* context);
} // namespace quorvane::eval::functions

namespace quorvane::eval::builtins {

// The items list() and tuple() have gathered so far (`items` of them) must fit the memory limit
// as the list they become will be charged, so a huge iterable is refused as it grows rather
// than once it is all held; checked at every item, in line, against the heap of the run
// (read once before the loop).
Result<void> gathered_room_over(std::size_t items);
inline Result<void> check_gathered_room(const value::Heap* heap, std::size_t items) {
    if (!heap || heap->accounted() + items * value::LIST_SLOT <= heap->limit()) [[likely]]
        return {};
    return gathered_room_over(items);
}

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
    case Kind::Set:
    case Kind::Frozenset: {
        const value::SetBody& body = *value::set_body(iterable);
        const std::size_t size = body.table.size();
        std::size_t pos = 0;
        const Value* item;
        for (;;) {
            if (body.table.size() != size) return std::unexpected(types::set_changed_size());
            if (!value::set_next(body, pos, item)) return true;
            const Value held = *item; // the visit may change the set
            if (s) QV_TRY(s->increment_ops());
            if (!QV_TRY(visit(held))) return false;
        }
    }
    case Kind::DictView: {
        // A ChainMap's view walks a copy of its maps, made by the general walk; an
        // OrderedDict's checks for reordering there.
        if (value::dict_view_chain(iterable) || value::dict_view_ordered(iterable)) break;
        const value::DictBody& d = *value::dict_body(iterable);
        const value::DictViewKind part = value::dict_view_kind(iterable);
        const std::size_t size = d.size();
        std::size_t pos = 0;
        const value::DictEntry* e;
        Value last_pair;
        for (;;) {
            if (d.size() != size) return std::unexpected(types::dict_changed_size());
            if (!value::dict_next(d, pos, e)) return true;
            Value item;
            if (part == value::DictViewKind::Keys) {
                item = e->key;
            } else if (part == value::DictViewKind::Values) {
                item = e->value;
            } else {
                Value pair[2] = {e->key, e->value};
                item = last_pair = QV_TRY(value::reuse_tuple(last_pair, pair));
            }
            if (s) QV_TRY(s->increment_ops());
            if (!QV_TRY(visit(item))) return false;
        }
    }
    case Kind::Generator: {
        using V = std::remove_reference_t<Visit>;
        return functions::each_generator_item(
            iterable,
            [](void* context, const Value& item) -> Result<bool> {
                return (*static_cast<V*>(context))(item);
            },
            const_cast<void*>(static_cast<const void*>(&visit)));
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

} // namespace quorvane::eval::builtins
