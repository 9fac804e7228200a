// The list methods. They change the shared body in place; every growth is charged by the
// body's own functions before it happens.
#include <algorithm>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/builtins/size_hint.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/value_equal.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::list_body;
using value::raise_error;

// One operation per item compared, as `in` charges its walk: count, index and remove walk
// lists, tuples and deques with it.
Result<bool> same_or_equal(const Value& a, const Value& b) {
    value::note_work(1);
    if (a.is(Kind::Int) && b.is(Kind::Int)) return a.int_value() == b.int_value();
    if (value::is_same(a, b)) return true;
    return value::values_equal(a, b);
}

namespace {

Result<Value> list_append(const Value& self, const Args& args) {
    const Value& item = *QV_TRY(one({"list.append", 1, 1, Wording::Exact}, args));
    QV_TRY(value::list_append(*list_body(self), item));
    return Value::none();
}

Result<Value> list_extend(const Value& self, const Args& args) {
    const Value& iterable = *QV_TRY(one({"list.extend", 1, 1, Wording::Exact}, args));
    value::ListBody& body = *list_body(self);
    // A list or a tuple is copied at once (the list itself as it was); any other iterable is
    // appended, one operation each, as the walk gives it, as CPython does: a long iterable is
    // never held whole, and the items before a failing one stay.
    if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) {
        const std::span<const Value> items = value::sequence_view(iterable);
        QV_TRY(charge_items(items.size()));
        QV_TRY(value::list_extend(body, items));
        return Value::none();
    }
    if (iterable.is(Kind::Instance)) {
        Walk walk = QV_TRY(Walk::start(iterable));
        QV_TRY(builtins::read_size_hint(iterable));
        Value item;
        while (QV_TRY(walk.next_charged(item))) QV_TRY(value::list_append(body, item));
        return Value::none();
    }
    QV_TRY(each_walked(iterable, [&](const Value& v) -> Result<bool> {
        QV_TRY(value::list_append(body, v));
        return true;
    }));
    return Value::none();
}

Result<Value> list_insert(const Value& self, const Args& args) {
    QV_TRY(check({"list.insert", 2, 2, Wording::Expected}, args));
    std::int64_t i = QV_TRY(index_arg(args.positional[0]));
    value::ListBody& body = *list_body(self);
    std::int64_t n = static_cast<std::int64_t>(body.items.size());
    if (i < 0) i = std::max<std::int64_t>(0, i + n);
    if (i > n) i = n;
    QV_TRY(value::list_insert(body, static_cast<std::size_t>(i), args.positional[1]));
    return Value::none();
}

Result<Value> list_pop(const Value& self, const Args& args) {
    QV_TRY(check({"list.pop", 0, 1, Wording::Expected}, args));
    std::int64_t i = args.positional.empty() ? -1 : QV_TRY(index_arg(args.positional[0]));
    value::ListBody& body = *list_body(self);
    std::int64_t n = static_cast<std::int64_t>(body.items.size());
    if (n == 0) return raise_error(Exc::IndexError, "pop from empty list");
    if (i < 0) i += n;
    if (i < 0 || i >= n) return raise_error(Exc::IndexError, "pop index out of range");
    return value::list_pop(body, static_cast<std::size_t>(i));
}

// The position of the first item equal to `x` in [start, stop), walking the live list.
Result<std::int64_t> position_of(const Value& self, const Value& x, std::int64_t start,
                                 std::int64_t stop) {
    value::ListBody& body = *list_body(self);
    for (std::int64_t i = start; i < stop && i < static_cast<std::int64_t>(body.items.size());
         ++i) {
        Value item = body.items[static_cast<std::size_t>(i)];
        if (QV_TRY(same_or_equal(item, x))) return i;
    }
    return -1;
}

Result<Value> list_remove(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"list.remove", 1, 1, Wording::Exact}, args));
    std::int64_t i = QV_TRY(position_of(self, x, 0, INT64_MAX));
    if (i < 0) return raise_error(Exc::ValueError, "list.remove(x): x not in list");
    // The comparison that found the item may have shortened the list: then, as CPython's
    // deletion of the slice [i:i+1] does, nothing is removed.
    value::ListBody& body = *list_body(self);
    if (static_cast<std::size_t>(i) < body.items.size())
        value::list_pop(body, static_cast<std::size_t>(i));
    return Value::none();
}

Result<Value> list_index(const Value& self, const Args& args) {
    QV_TRY(check({"list.index", 1, 3, Wording::Expected}, args));
    std::int64_t n = static_cast<std::int64_t>(list_body(self)->items.size());
    const Value* start_v = args.positional.size() > 1 ? &args.positional[1] : nullptr;
    const Value* stop_v = args.positional.size() > 2 ? &args.positional[2] : nullptr;
    std::int64_t start = QV_TRY(index_position(start_v, n, 0));
    std::int64_t stop = QV_TRY(index_position(stop_v, n, n));
    std::int64_t i = QV_TRY(position_of(self, args.positional[0], start, stop));
    if (i < 0)
        return raise_error(Exc::ValueError,
                           fill("{} is not in list", QV_TRY(value::repr(args.positional[0]))));
    return Value::from_int(i);
}

Result<Value> list_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"list.count", 1, 1, Wording::Exact}, args));
    value::ListBody& body = *list_body(self);
    std::int64_t n = 0;
    for (std::size_t i = 0; i < body.items.size(); ++i) {
        Value item = body.items[i];
        if (QV_TRY(same_or_equal(item, x))) ++n;
    }
    return Value::from_int(n);
}

Result<Value> list_sort(const Value& self, const Args& args) {
    static constexpr Signature SORT{"list.sort", "*, key=None, reverse=False", Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(SORT, args));
    bool reverse = bound[1] && QV_TRY(index_arg(*bound[1], true)) != 0;
    const Value key = bound[0] ? *bound[0] : Value::none();
    value::ListBody& body = *list_body(self);
    // The list is empty while it is sorted, as in CPython: key functions see it empty, and
    // anything they add is dropped. The charge of the items stays, since they come back.
    // A sort that fails leaves the items in the order it reached, as CPython's does.
    std::vector<Value>& live = value::list_items_for_reorder(body);
    std::vector<Value> items = std::exchange(live, {});
    Result<void> sorted = types::sort_values(items, key, reverse);
    std::vector<Value> added = std::exchange(live, std::move(items));
    const bool changed = added.capacity() != 0;
    if (!added.empty())
        QV_TRY(value::recharge_object(
            &body,
            -static_cast<std::int64_t>(value::sequence_cost(added) - value::sequence_cost({}))));
    if (!sorted) return fail(std::move(sorted).error());
    if (changed) return raise_error(Exc::ValueError, "list modified during sort");
    return Value::none();
}

Result<Value> list_reverse(const Value& self, const Args& args) {
    QV_TRY(check({"list.reverse", 0, 0, Wording::Exact}, args));
    auto& items = value::list_items_for_reorder(*list_body(self));
    // Values swap as two words each; no count changes.
    QV_TRY(value::reverse_in_blocks(
        items.size(), [&](std::size_t i, std::size_t j) { items[i].swap(items[j]); }));
    return Value::none();
}

Result<Value> list_copy(const Value& self, const Args& args) {
    QV_TRY(check({"list.copy", 0, 0, Wording::Exact}, args));
    const std::vector<Value>& items = list_body(self)->items;
    return value::make_list_slice(items, 0, static_cast<std::int64_t>(items.size()), 1);
}

Result<Value> list_clear(const Value& self, const Args& args) {
    QV_TRY(check({"list.clear", 0, 0, Wording::Exact}, args));
    value::ListBody& body = *list_body(self);
    QV_TRY(value::list_splice(body, 0, body.items.size(), {}));
    return Value::none();
}

} // namespace

void add_list_methods(MethodTable& t) {
    t.add(Kind::List, SYM_append, list_append);
    t.add(Kind::List, SYM_extend, list_extend);
    t.add(Kind::List, SYM_insert, list_insert);
    t.add(Kind::List, SYM_pop, list_pop);
    t.add(Kind::List, SYM_remove, list_remove);
    t.add(Kind::List, SYM_index, list_index);
    t.add(Kind::List, SYM_count, list_count);
    t.add(Kind::List, SYM_sort, list_sort);
    t.add(Kind::List, SYM_reverse, list_reverse);
    t.add(Kind::List, SYM_copy, list_copy);
    t.add(Kind::List, SYM_clear, list_clear);
}

} // namespace quorvane::eval::functions::methods
