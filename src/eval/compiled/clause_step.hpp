// The step of a comprehension clause over one item, the same for list, set and dict
// comprehensions and for generator expressions: the item is charged one operation and the
// generators dropped meanwhile are closed, as between statements; it is bound to the clause's
// target and tested by its conditions in order.
#pragma once

#include "eval/compiled/nodes.hpp"
#include "eval/compiled/unpack.hpp"
#include "eval/internal.hpp"

namespace quorvane::eval::compiled {

// One item of clause `c` taken: true when its conditions keep it.
[[gnu::always_inline]] inline Truth take_clause_item(Frame& f, const Clause& c, Value& item) {
    state::InterpreterState& s = *f.state;
    if (auto charged = s.increment_ops(); !charged) [[unlikely]]
        return fail(std::move(charged).error());
    if (!s.unreachable_generators.empty()) [[unlikely]]
        functions::close_unreachable_generators(s);
    if (c.local_target) [[likely]] {
        f.locals[c.slot] = std::move(item);
    } else if (!(c.slots && store_slots(f, c, item)) &&
               !(c.nest && store_nested(f, c.g->target, c.nest, item))) {
        if (auto bound = assign_target(f, c.g->target, std::move(item)); !bound)
            return fail(std::move(bound).error());
    }
    for (std::uint32_t k = 0; k < c.g->ifs.size; ++k) {
        const Truth kept = run_test(f, c.ifs[k]);
        if (!kept || !*kept) return kept;
    }
    return true;
}

// One pair of an enumerate or a two-iterable zip taken by clause `c`, whose target is two local
// names: the pair goes into their slots as take_clause_item would unpack its tuple. When either
// name is a tool of the run the tuple is made and taken as any item.
[[gnu::always_inline]] inline Truth take_clause_pair(Frame& f, const Clause& c, Value& first,
                                                     Value& second) {
    state::InterpreterState& s = *f.state;
    if (slots_name_tool(f, c.slots, 2)) [[unlikely]] {
        auto pair = value::make_tuple({first, second});
        if (!pair) return fail(std::move(pair).error());
        return take_clause_item(f, c, *pair);
    }
    if (auto charged = s.increment_ops(); !charged) [[unlikely]]
        return fail(std::move(charged).error());
    if (!s.unreachable_generators.empty()) [[unlikely]]
        functions::close_unreachable_generators(s);
    f.locals[c.slots[0]] = std::move(first);
    f.locals[c.slots[1]] = std::move(second);
    for (std::uint32_t k = 0; k < c.g->ifs.size; ++k) {
        const Truth kept = run_test(f, c.ifs[k]);
        if (!kept || !*kept) return kept;
    }
    return true;
}

} // namespace quorvane::eval::compiled
