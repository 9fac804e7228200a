// The methods of set and frozenset. Results are built by inserting in CPython's order, so they
// iterate and print as CPython's do.
#include "eval/api/core.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/exception_value.hpp"
#include "objects/set_body.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

using value::set_body;

namespace {

constexpr std::initializer_list<Kind> SET_KINDS = {Kind::Set, Kind::Frozenset};

bool is_set(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset);
}

// `other` as a set body to test membership in: itself when it is a set.
Result<Value> as_set(const Value& other) {
    if (is_set(other)) return other;
    std::vector<Value> items = QV_TRY(collect(other));
    return value::make_set_from(Kind::Set, items);
}

std::vector<Value> elements(const Value& s) {
    std::vector<Value> out;
    std::size_t pos = 0;
    const Value* item;
    while (value::set_next(*set_body(s), pos, item)) out.push_back(*item);
    return out;
}

Result<Value> set_add(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.add", 1, 1, Wording::Exact}, args));
    QV_TRY(value::set_add(*set_body(self), x));
    return Value::none();
}

Result<Value> set_discard(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.discard", 1, 1, Wording::Exact}, args));
    QV_TRY(value::set_discard(*set_body(self), x));
    return Value::none();
}

Result<Value> set_remove(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.remove", 1, 1, Wording::Exact}, args));
    if (!QV_TRY(value::set_discard(*set_body(self), x))) return raise_key_error(x);
    return Value::none();
}

Result<Value> set_pop(const Value& self, const Args& args) {
    QV_TRY(check({"set.pop", 0, 0, Wording::Exact}, args));
    auto item = value::set_pop(*set_body(self));
    if (!item) {
        auto e = value::new_exception(Exc::KeyError, "pop from an empty set");
        if (!e) return std::unexpected(std::move(e).error());
        return std::unexpected(EvalError::raise(std::move(*e)));
    }
    QV_TRY(value::set_recharge(*set_body(self)));
    return std::move(*item);
}

Result<Value> set_clear(const Value& self, const Args& args) {
    QV_TRY(check({"set.clear", 0, 0, Wording::Exact}, args));
    value::set_clear(*set_body(self));
    QV_TRY(value::set_recharge(*set_body(self)));
    return Value::none();
}

Result<Value> set_copy(const Value& self, const Args& args) {
    QV_TRY(check({self.is(Kind::Set) ? "set.copy" : "frozenset.copy", 0, 0, Wording::Exact}, args));
    // A frozenset cannot change: its copy is itself.
    if (self.is(Kind::Frozenset)) return self;
    return value::set_copy(*set_body(self), self.kind());
}

const char* qual(const Value& self, const char* set_name, const char* frozen_name) {
    return self.is(Kind::Set) ? set_name : frozen_name;
}

Result<Value> set_union(const Value& self, const Args& args) {
    QV_TRY(check({qual(self, "set.union", "frozenset.union"), 0, -1, Wording::Expected}, args));
    Value out = QV_TRY(value::set_copy(*set_body(self), self.kind()));
    for (const Value& other : args.positional)
        for (const Value& x : QV_TRY(collect(other))) QV_TRY(value::set_add(*set_body(out), x));
    return out;
}

Result<Value> intersect(const Value& self, const Value& other, Kind kind) {
    Value out = QV_TRY(value::make_set(kind));
    // CPython walks the smaller of two sets, or an iterable argument in its own order.
    Value walked = other, probed = self;
    if (is_set(other) && set_body(other)->table.size() > set_body(self)->table.size())
        walked = self, probed = other;
    for (const Value& x : QV_TRY(collect(walked)))
        if (QV_TRY(value::set_contains(*set_body(probed), x)))
            QV_TRY(value::set_add(*set_body(out), x));
    return out;
}

Result<Value> set_intersection(const Value& self, const Args& args) {
    QV_TRY(
        check({qual(self, "set.intersection", "frozenset.intersection"), 0, -1, Wording::Expected},
              args));
    Value out = QV_TRY(value::set_copy(*set_body(self), self.kind()));
    for (const Value& other : args.positional) out = QV_TRY(intersect(out, other, self.kind()));
    return out;
}

Result<Value> subtract(const Value& self, const Value& other, Kind kind) {
    Value against = QV_TRY(as_set(other));
    Value out = QV_TRY(value::make_set(kind));
    for (const Value& x : elements(self))
        if (!QV_TRY(value::set_contains(*set_body(against), x)))
            QV_TRY(value::set_add(*set_body(out), x));
    return out;
}

Result<Value> set_difference(const Value& self, const Args& args) {
    QV_TRY(check({qual(self, "set.difference", "frozenset.difference"), 0, -1, Wording::Expected},
                 args));
    Value out = QV_TRY(value::set_copy(*set_body(self), self.kind()));
    for (const Value& other : args.positional) out = QV_TRY(subtract(out, other, self.kind()));
    return out;
}

Result<Value> symmetric(const Value& self, const Value& other, Kind kind) {
    Value out = is_set(other) ? QV_TRY(value::set_copy(*set_body(other), kind))
                              : QV_TRY(value::make_set_from(kind, QV_TRY(collect(other))));
    Value original = QV_TRY(value::set_copy(*set_body(out), Kind::Set));
    for (const Value& x : elements(self)) {
        if (QV_TRY(value::set_contains(*set_body(original), x)))
            QV_TRY(value::set_discard(*set_body(out), x));
        else
            QV_TRY(value::set_add(*set_body(out), x));
    }
    QV_TRY(value::set_recharge(*set_body(out)));
    return out;
}

Result<Value> set_symmetric_difference(const Value& self, const Args& args) {
    const Value& other =
        *QV_TRY(one({qual(self, "set.symmetric_difference", "frozenset.symmetric_difference"), 1, 1,
                     Wording::Exact},
                    args));
    return symmetric(self, other, self.kind());
}

// The in-place forms: the new contents replace the receiver's.
Result<Value> replace_contents(const Value& self, const Value& result) {
    value::SetBody& body = *set_body(self);
    value::set_clear(body);
    for (const Value& x : elements(result)) QV_TRY(value::set_add(body, x));
    QV_TRY(value::set_recharge(body));
    return Value::none();
}

Result<Value> set_update(const Value& self, const Args& args) {
    QV_TRY(check({"set.update", 0, -1, Wording::Expected}, args));
    for (const Value& other : args.positional) {
        if (QV_TRY(value::set_update_from(*set_body(self), other))) continue;
        for (const Value& x : QV_TRY(collect(other))) QV_TRY(value::set_add(*set_body(self), x));
    }
    return Value::none();
}

Result<Value> set_intersection_update(const Value& self, const Args& args) {
    Value r = QV_TRY(set_intersection(self, args));
    return replace_contents(self, r);
}

Result<Value> set_difference_update(const Value& self, const Args& args) {
    QV_TRY(check({"set.difference_update", 0, -1, Wording::Expected}, args));
    for (const Value& other : args.positional) {
        if (other.same_payload(self)) {
            value::set_clear(*set_body(self));
            continue;
        }
        for (const Value& x : QV_TRY(collect(other)))
            QV_TRY(value::set_discard(*set_body(self), x));
    }
    QV_TRY(value::set_recharge(*set_body(self)));
    return Value::none();
}

Result<Value> set_symmetric_difference_update(const Value& self, const Args& args) {
    const Value& other =
        *QV_TRY(one({"set.symmetric_difference_update", 1, 1, Wording::Exact}, args));
    if (other.same_payload(self)) return replace_contents(self, QV_TRY(value::make_set()));
    Value items = QV_TRY(as_set(other));
    for (const Value& x : elements(items)) {
        if (!QV_TRY(value::set_discard(*set_body(self), x)))
            QV_TRY(value::set_add(*set_body(self), x));
    }
    QV_TRY(value::set_recharge(*set_body(self)));
    return Value::none();
}

Result<Value> set_issubset(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(
        one({qual(self, "set.issubset", "frozenset.issubset"), 1, 1, Wording::Exact}, args));
    Value big = QV_TRY(as_set(other));
    for (const Value& x : elements(self))
        if (!QV_TRY(value::set_contains(*set_body(big), x))) return Value::from_bool(false);
    return Value::from_bool(true);
}

Result<Value> set_issuperset(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(
        one({qual(self, "set.issuperset", "frozenset.issuperset"), 1, 1, Wording::Exact}, args));
    for (const Value& x : QV_TRY(collect(other)))
        if (!QV_TRY(value::set_contains(*set_body(self), x))) return Value::from_bool(false);
    return Value::from_bool(true);
}

Result<Value> set_isdisjoint(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(
        one({qual(self, "set.isdisjoint", "frozenset.isdisjoint"), 1, 1, Wording::Exact}, args));
    for (const Value& x : QV_TRY(collect(other)))
        if (QV_TRY(value::set_contains(*set_body(self), x))) return Value::from_bool(false);
    return Value::from_bool(true);
}

} // namespace

void add_set_methods(MethodTable& t) {
    t.add(Kind::Set, SYM_add, set_add);
    t.add(Kind::Set, SYM_discard, set_discard);
    t.add(Kind::Set, SYM_remove, set_remove);
    t.add(Kind::Set, SYM_pop, set_pop);
    t.add(Kind::Set, SYM_clear, set_clear);
    t.add(Kind::Set, SYM_update, set_update);
    t.add(Kind::Set, SYM_intersection_update, set_intersection_update);
    t.add(Kind::Set, SYM_difference_update, set_difference_update);
    t.add(Kind::Set, SYM_symmetric_difference_update, set_symmetric_difference_update);
    t.add(SET_KINDS, SYM_copy, set_copy);
    t.add(SET_KINDS, SYM_union, set_union);
    t.add(SET_KINDS, SYM_intersection, set_intersection);
    t.add(SET_KINDS, SYM_difference, set_difference);
    t.add(SET_KINDS, SYM_symmetric_difference, set_symmetric_difference);
    t.add(SET_KINDS, SYM_issubset, set_issubset);
    t.add(SET_KINDS, SYM_issuperset, set_issuperset);
    t.add(SET_KINDS, SYM_isdisjoint, set_isdisjoint);
}

} // namespace quorvane::eval::functions::methods
