/*
 * Builds deques and changes them at either end, keeping the items, the memory charge and the
 * `state` counter in step. A push that overfills a bounded deque drops an item through the pop,
 * and the comparison walk reads `state` to notice changes made under it.
 */
#include "objects/deque_body.hpp"

#include <span>

#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_deque(std::vector<Value> items, std::optional<std::uint64_t> maxlen) {
    std::size_t skip = 0;
    // With 5 items and a `maxlen` of 3, `skip` is 2: the last three are kept, and only they are
    // charged.
    if (maxlen && items.size() > *maxlen) skip = items.size() - *maxlen;
    const std::span<const Value> kept(items.data() + skip, items.size() - skip);
    DequeBody* d = QV_TRY(new_object<DequeBody>(DEQUE_BLOCKS + sequence_cost(kept)));
    d->items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(skip)),
                    std::make_move_iterator(items.end()));
    d->maxlen = maxlen;
    return Value::adopt(Kind::Deque, d);
}

Result<void> deque_push(DequeBody& d, Value item, bool front) {
    ++d.state;
    if (d.maxlen && *d.maxlen == 0) return {};
    QV_TRY(charge_object(&d, LIST_SLOT + inline_size(item)));
    if (front)
        d.items.push_front(std::move(item));
    else
        d.items.push_back(std::move(item));
    // Pushing 4 at the back of a full 1, 2, 3 holds four items for a moment, then pops 1 from the
    // front, which credits its charge and moves `state` again.
    if (d.maxlen && d.items.size() > *d.maxlen) deque_pop(d, !front);
    return {};
}

std::optional<Value> deque_pop(DequeBody& d, bool front) {
    if (d.items.empty()) return std::nullopt;
    ++d.state;
    Value out;
    if (front) {
        out = std::move(d.items.front());
        d.items.pop_front();
    } else {
        out = std::move(d.items.back());
        d.items.pop_back();
    }
    credit_object(&d, LIST_SLOT + inline_size(out));
    return out;
}

std::unexpected<EvalError> deque_mutated(Exc type) {
    return raise_error(type, "deque mutated during iteration");
}

Result<DequeStop> deque_compare_walk(const DequeBody& a, const DequeBody& b) {
    const std::uint64_t state_a = a.state, state_b = b.state;
    const std::size_t na = a.items.size(), nb = b.items.size();
    QV_TRY(charge_work(std::min(na, nb)));
    for (std::size_t i = 0;; ++i) {
        // `na` and `nb` hold only while neither state has moved, so this comes before they are
        // used, again after each comparison.
        if (a.state != state_a || b.state != state_b) return deque_mutated();
        DequeStop stop{i < na, i < nb, {}, {}};
        if (!stop.more_a || !stop.more_b) return stop;
        stop.a = a.items[i];
        stop.b = b.items[i];
        if (!is_same(stop.a, stop.b) && !QV_TRY(values_equal(stop.a, stop.b))) return stop;
    }
}

} // namespace quorvane::value
