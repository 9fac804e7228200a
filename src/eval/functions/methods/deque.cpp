// collections.deque methods: the shared body changes in place; each element is charged as a
// list slot, and a bounded deque drops from the far end as it grows.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/deque_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// The reference is mutable although the Value is const: it is the shared body itself, so a change
// made through it shows to every holder of the same deque. The receiver must be a deque, which
// registering these methods under Kind::Deque ensures.
value::DequeBody& body_of(const Value& v) {
    return *v.as<value::DequeBody>();
}

// One formula prices an item both when it is charged and when it is credited. Code that puts items
// in or takes them out must use it on both sides, or the deque's account drifts from its contents.
std::uint64_t slot_cost(const Value& v) {
    return value::LIST_SLOT + value::inline_size(v);
}

// Adds one item at either end and keeps the maxlen bound. With maxlen 3, [1, 2, 3] given 4 on the
// right becomes [2, 3, 4], and given 4 on the left becomes [4, 1, 2].
Result<void> push(value::DequeBody& d, Value item, bool left) {
    // Counted before the early return, so even an append to a deque of maxlen 0, which stores
    // nothing, counts as a change.
    ++d.state;
    if (d.maxlen && *d.maxlen == 0) return {};
    // The charge comes before the store, so a refused charge leaves the items as they were. It
    // also comes before the drop below, so a full deque briefly needs room for one item more than
    // its bound.
    QV_TRY(value::charge_object(&d, slot_cost(item)));
    if (left)
        d.items.push_front(std::move(item));
    else
        d.items.push_back(std::move(item));
    if (d.maxlen && d.items.size() > *d.maxlen) {
        // The item is moved out before the pop because its cost is still needed for the credit
        // after it.
        Value dropped = left ? std::move(d.items.back()) : std::move(d.items.front());
        left ? d.items.pop_back() : d.items.pop_front();
        value::credit_object(&d, slot_cost(dropped));
    }
    return {};
}

// Removes the item at i and hands it over, giving back its charge. The index must be below the
// size: callers check for an empty deque first. The state goes up, so count, index and remove
// notice a removal made during their comparisons.
Value take(value::DequeBody& d, std::size_t i) {
    ++d.state;
    Value out = std::move(d.items[i]);
    d.items.erase(d.items.begin() + static_cast<std::ptrdiff_t>(i));
    value::credit_object(&d, slot_cost(out));
    return out;
}

Result<Value> dq_append(const Value& self, const Args& args) {
    QV_TRY(push(body_of(self), *QV_TRY(one({"deque.append", 1, 1, Wording::Exact}, args)), false));
    return Value::none();
}
Result<Value> dq_appendleft(const Value& self, const Args& args) {
    QV_TRY(
        push(body_of(self), *QV_TRY(one({"deque.appendleft", 1, 1, Wording::Exact}, args)), true));
    return Value::none();
}

// Items are pushed one at a time at the chosen end, so extending on the left reverses them: an
// empty deque extended left by 1, 2, 3 holds 3, 2, 1.
Result<Value> extend_impl(const Value& self, const Args& args, bool left) {
    const Value& it =
        *QV_TRY(one({left ? "deque.extendleft" : "deque.extend", 1, 1, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    // A deque of no room walks the iterable to its end and takes nothing: its state stays, as
    // CPython's, whose walks under way go on.
    if (d.maxlen && *d.maxlen == 0) {
        // Returning true keeps the walk going, so the iterable's side effects and errors still
        // happen.
        QV_TRY(each_walked(it, [](const Value&) -> Result<bool> { return true; }));
        return Value::none();
    }
    // The deque extended by itself reads a copy of its items.
    if (it.same_payload(self)) {
        // Pushing while reading the same items would change them under the loop. With maxlen 3,
        // [1, 2, 3] extended by itself passes through [2, 3, 1] and [3, 1, 2] and ends as [1, 2,
        // 3].
        const std::vector<Value> items(d.items.begin(), d.items.end());
        QV_TRY(value::check_room(items.size() * value::LIST_SLOT));
        for (const Value& v : items) QV_TRY(push(d, v, left));
        return Value::none();
    }
    // Each item is pushed, charged, as the walk gives it, as CPython's extend does: a long
    // iterable is never held whole, and the items before a failing one stay.
    QV_TRY(each_walked(it, [&](const Value& v) -> Result<bool> {
        QV_TRY(push(d, v, left));
        return true;
    }));
    return Value::none();
}
Result<Value> dq_extend(const Value& self, const Args& args) {
    return extend_impl(self, args, false);
}
Result<Value> dq_extendleft(const Value& self, const Args& args) {
    return extend_impl(self, args, true);
}

Result<Value> dq_pop(const Value& self, const Args& args) {
    QV_TRY(check({"deque.pop", 0, 0, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    if (d.items.empty()) return raise_error(Exc::IndexError, "pop from an empty deque");
    return take(d, d.items.size() - 1);
}
Result<Value> dq_popleft(const Value& self, const Args& args) {
    QV_TRY(check({"deque.popleft", 0, 0, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    if (d.items.empty()) return raise_error(Exc::IndexError, "pop from an empty deque");
    return take(d, 0);
}

// Positive counts rotate right, negative ones left, and no argument means 1. A deque of fewer than
// two items is left alone and its state does not change, but a bad argument still fails.
Result<Value> dq_rotate(const Value& self, const Args& args) {
    QV_TRY(check(Signature::any_positional("deque.rotate"), args));
    // This parser names its method in full: "deque.rotate expected at most 1 argument".
    if (args.positional.size() > 1)
        return raise_error(Exc::TypeError, fill("deque.rotate expected at most 1 argument, got {}",
                                                args.positional.size()));
    std::int64_t n = args.positional.empty() ? 1 : QV_TRY(index_arg(args.positional[0]));
    value::DequeBody& d = body_of(self);
    const std::size_t len = d.items.size();
    if (len > 1) {
        ++d.state;
        // The remainder keeps the sign of n, so a negative one is raised by len to give a right
        // rotation k from 0 to len - 1. For len 5, n = 7 gives k = 2 and two steps right; n = -1
        // gives k = 4, which is more than half, so one step left does the same.
        const std::int64_t m = n % static_cast<std::int64_t>(len);
        const std::size_t k =
            static_cast<std::size_t>(m < 0 ? m + static_cast<std::int64_t>(len) : m);
        // The fewer items move from one end to the other, as CPython's deque moves them, each
        // into a free place of the ring, with a check point every so many.
        const bool right = k <= len / 2;
        const std::size_t steps = right ? k : len - k;
        value::note_moved_items(steps);
        for (std::size_t i = 0; i < steps; ++i) {
            if (right)
                d.items.step_right();
            else
                d.items.step_left();
            QV_TRY(value::check_step(i));
        }
    }
    return Value::none();
}

Result<Value> dq_clear(const Value& self, const Args& args) {
    QV_TRY(check({"deque.clear", 0, 0, Wording::Exact}, args));
    // Items leave one by one through take, from the back, so each one's charge is given back and
    // the state rises with each. An empty deque keeps its state.
    value::DequeBody& d = body_of(self);
    while (!d.items.empty()) take(d, d.items.size() - 1);
    return Value::none();
}

// A shallow copy: the new deque holds the same items and keeps the bound.
Result<Value> dq_copy(const Value& self, const Args& args) {
    QV_TRY(check({"deque.copy", 0, 0, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    // The whole cost is summed first and given to new_object, which is why the items can then be
    // assigned directly, without push charging each again.
    std::uint64_t cost = value::LIST_BASE;
    for (const Value& v : d.items) cost += slot_cost(v);
    value::DequeBody* out = QV_TRY(value::new_object<value::DequeBody>(cost));
    out->items = d.items;
    out->maxlen = d.maxlen;
    return Value::adopt(Kind::Deque, out);
}

// count, index and remove compare the items in place and fail once a comparison has moved
// the deque's items, as CPython's do.
Result<Value> dq_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"deque.count", 1, 1, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    const std::uint64_t state = d.state;
    const std::size_t n = d.items.size();
    std::int64_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Held by value, since the comparison may run the program's own __eq__, which could remove
        // this item from the deque.
        Value item = d.items[i];
        if (QV_TRY(same_or_equal(item, x))) ++count;
        // Checked before the next read, so n stays a valid limit: any counted change ends the loop
        // first.
        if (d.state != state) return value::deque_mutated();
    }
    return Value::from_int(count);
}

Result<Value> dq_index(const Value& self, const Args& args) {
    static constexpr Signature INDEX{"deque.index", "x, start=None, stop=None", Wording::Takes};
    const auto [x, start_arg, stop_arg] = QV_TRY(bind<3>(INDEX, args));
    value::DequeBody& d = body_of(self);
    std::int64_t start =
        QV_TRY(index_position(start_arg, static_cast<std::int64_t>(d.items.size()), 0));
    std::int64_t stop = QV_TRY(index_position(stop_arg, static_cast<std::int64_t>(d.items.size()),
                                              static_cast<std::int64_t>(d.items.size())));
    // The bounds' __index__ may have changed the deque: they are taken against its size now.
    const std::int64_t n = static_cast<std::int64_t>(d.items.size());
    // If the deque held 5 items when stop was worked out and holds 2 now, stop falls from 5 to 2.
    // When start reaches stop the loop does not run and the ValueError follows.
    start = std::min(start, n);
    stop = std::min(stop, n);
    const std::uint64_t state = d.state;
    for (std::int64_t i = start; i < stop; ++i) {
        Value item = d.items[static_cast<std::size_t>(i)];
        // A match is returned before the state is looked at, while a failed comparison goes on to
        // the check.
        if (QV_TRY(same_or_equal(item, *x))) return Value::from_int(i);
        if (d.state != state) return value::deque_mutated();
    }
    return raise_error(Exc::ValueError, fill("{} is not in deque", QV_TRY(value::repr(*x))));
}

Result<Value> dq_insert(const Value& self, const Args& args) {
    QV_TRY(check({"deque.insert", 2, 2, Wording::Takes}, args));
    // Converted before the size is read, as an __index__ written in the program may change the
    // deque.
    std::int64_t i = QV_TRY(index_arg(args.positional[0]));
    value::DequeBody& d = body_of(self);
    if (d.maxlen && d.items.size() >= *d.maxlen)
        return raise_error(Exc::IndexError, "deque already at its maximum size");
    std::int64_t n = static_cast<std::int64_t>(d.items.size());
    // Positions outside the deque are clamped, not refused. With 3 items, -1 becomes 2 (before the
    // last), -10 becomes 0 and 10 becomes 3 (the end).
    if (i < 0) i = std::max<std::int64_t>(0, i + n);
    if (i > n) i = n;
    // Charged before the state or the items change, so a refusal leaves the deque untouched.
    // Unlike push, insert never drops an item to make room: a full bounded deque was refused
    // above.
    QV_TRY(value::charge_object(&d, slot_cost(args.positional[1])));
    value::note_moved_items(static_cast<std::size_t>(std::min(i, n - i)));
    ++d.state;
    d.items.insert(d.items.begin() + i, args.positional[1]);
    return Value::none();
}

Result<Value> dq_remove(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"deque.remove", 1, 1, Wording::Exact}, args));
    value::DequeBody& d = body_of(self);
    const std::uint64_t state = d.state;
    const std::size_t n = d.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Value item = d.items[i];
        const bool equal = QV_TRY(same_or_equal(item, x));
        // Checked before the result is used, because after a change i may name another item, or
        // none, and take would remove the wrong one.
        if (d.state != state) return value::deque_mutated(Exc::IndexError);
        if (equal) {
            take(d, i);
            return Value::none();
        }
    }
    return raise_error(Exc::ValueError, fill("{} is not in deque", QV_TRY(value::repr(x))));
}

Result<Value> dq_reverse(const Value& self, const Args& args) {
    QV_TRY(check({"deque.reverse", 0, 0, Wording::Exact}, args));
    auto& items = body_of(self).items;
    // The same items stay in the deque, so its charge does not change.
    std::reverse(items.begin(), items.end());
    return Value::none();
}

// deque + x takes only a deque, and says so rather than giving NotImplemented.
Result<Value> dq_add(const Value& self, const Args& args) {
    QV_TRY(check({"__add__", 1, 1, Wording::Slot}, args));
    const Value& other = args.positional[0];
    if (!other.is(Kind::Deque))
        return raise_error(Exc::TypeError, fill("can only concatenate deque (not \"{}\") to deque",
                                                value::type_name(other)));
    // Only the check of the operand is done here; the joining is left to the operator's own code.
    return types::binary_op(types::ArithOp::Add, self, other);
}

// deque * n and n * deque: the count is an index whatever its kind.
template <bool REFLECTED>
Result<Value> dq_mul(const Value& self, const Args& args) {
    QV_TRY(check({REFLECTED ? "__rmul__" : "__mul__", 1, 1, Wording::Slot}, args));
    const Value& n = args.positional[0];
    // Called only for its error when n is no index; the value it gives is dropped and n itself
    // goes to the operator. REFLECTED changes just the name used in argument errors, and the deque
    // is the left operand either way.
    QV_TRY(index_arg(n));
    return types::binary_op(types::ArithOp::Mul, self, n);
}

// A deque compares only with a deque; anything else is NotImplemented, for the other side.
template <types::CompareOp OP>
Result<Value> dq_compare(const Value& self, const Args& args) {
    // Indexed by the value of OP, so the names must stay in the order of the CompareOp
    // enumerators.
    static constexpr std::string_view NAMES[] = {"__eq__", "__ne__", "__lt__",
                                                 "__le__", "__gt__", "__ge__"};
    QV_TRY(check({NAMES[static_cast<int>(OP)], 1, 1, Wording::Slot}, args));
    if (!args.positional[0].is(Kind::Deque)) return Value::not_implemented();
    return types::compare(OP, self, args.positional[0]);
}

Result<Value> dq_copy_dunder(const Value& self, const Args& args) {
    // Checked here so that an error names __copy__; dq_copy then gets empty arguments, which its
    // own check accepts.
    QV_TRY(check({"deque.__copy__", 0, 0, Wording::Exact}, args));
    return dq_copy(self, {});
}

} // namespace

void add_deque_methods(MethodTable& t) {
    t.add(Kind::Deque, SYM_append, dq_append);
    t.add(Kind::Deque, SYM_appendleft, dq_appendleft);
    t.add(Kind::Deque, SYM_extend, dq_extend);
    t.add(Kind::Deque, SYM_extendleft, dq_extendleft);
    t.add(Kind::Deque, SYM_pop, dq_pop);
    t.add(Kind::Deque, SYM_popleft, dq_popleft);
    t.add(Kind::Deque, SYM_rotate, dq_rotate);
    t.add(Kind::Deque, SYM_clear, dq_clear);
    t.add(Kind::Deque, SYM_copy, dq_copy);
    t.add(Kind::Deque, SYM_count, dq_count);
    t.add(Kind::Deque, SYM_index, dq_index);
    t.add(Kind::Deque, SYM_insert, dq_insert);
    t.add(Kind::Deque, SYM_remove, dq_remove);
    t.add(Kind::Deque, SYM_reverse, dq_reverse);
    t.add(Kind::Deque, SYM___add__, dq_add);
    // One template body serves both sides of the product, and likewise the six comparisons below;
    // the variant is fixed here at compile time, since a table entry passes only the receiver and
    // the arguments.
    t.add(Kind::Deque, SYM___mul__, dq_mul<false>);
    t.add(Kind::Deque, SYM___rmul__, dq_mul<true>);
    t.add(Kind::Deque, SYM___copy__, dq_copy_dunder);
    t.add(Kind::Deque, SYM___lt__, dq_compare<types::CompareOp::Lt>);
    t.add(Kind::Deque, SYM___le__, dq_compare<types::CompareOp::Le>);
    t.add(Kind::Deque, SYM___eq__, dq_compare<types::CompareOp::Eq>);
    t.add(Kind::Deque, SYM___ne__, dq_compare<types::CompareOp::Ne>);
    t.add(Kind::Deque, SYM___gt__, dq_compare<types::CompareOp::Gt>);
    t.add(Kind::Deque, SYM___ge__, dq_compare<types::CompareOp::Ge>);
}

} // namespace quorvane::eval::functions::methods
