// The methods of set and frozenset. Results are built by inserting in CPython's order, so they
// iterate and print as CPython's do.
#include "eval/api/core.hpp"
#include "eval/builtins/set_lookup.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/set_body.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

using value::set_body;

namespace {

constexpr std::initializer_list<Kind> SET_KINDS = {Kind::Set, Kind::Frozenset};

bool is_set(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset);
}

// Adds the items of any iterable, as update() with one argument: a set or an exact dict merged
// at once, anything else walked, an operation an item.
Result<void> add_all(value::SetBody& s, const Value& given) {
    const Value& other = classes::as_plain_set(given);
    if (QV_TRY(value::set_update_from(s, other))) return {};
    QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        QV_TRY(value::set_add(s, x));
        return true;
    }));
    return {};
}

// A new set of kind `kind` holding the items of any iterable; an exact dict gives its keys with
// their stored hashes, as CPython builds it.
Result<Value> new_set_of(const Value& other, Kind kind) {
    Value out = QV_TRY(value::make_set(kind));
    QV_TRY(add_all(*set_body(out), other));
    return out;
}

// `other` as a set body to test membership in: itself when it is a set.
Result<Value> as_set(const Value& other) {
    if (is_set(classes::as_plain_set(other))) return classes::as_plain_set(other);
    return new_set_of(other, Kind::Set);
}

// The elements with the hashes the table keeps, taken before any comparison can change the set:
// CPython hashes an element of a set operand once, when it went in.
Result<std::vector<std::pair<Value, std::int64_t>>> elements(const Value& s) {
    std::vector<std::pair<Value, std::int64_t>> out;
    out.reserve(set_body(s)->table.size());
    std::size_t pos = 0;
    const Value* item;
    std::int64_t hash;
    while (set_body(s)->table.next(pos, item, hash)) {
        out.emplace_back(*item, hash);
        QV_TRY(value::check_step(out.size()));
    }
    return out;
}

Result<Value> set_add(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.add", 1, 1, Wording::Exact}, args));
    QV_TRY(value::set_add(*set_body(self), x));
    return Value::none();
}

// Removes `x` (a set as its frozenset): whether it was there.
Result<bool> discard(const Value& self, const Value& x) {
    return builtins::set_lookup(
        x, [&](const Value& key) { return value::set_discard(*set_body(self), key); });
}

Result<Value> set_discard(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.discard", 1, 1, Wording::Exact}, args));
    QV_TRY(discard(self, x));
    return Value::none();
}

Result<Value> set_remove(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"set.remove", 1, 1, Wording::Exact}, args));
    if (!QV_TRY(discard(self, x))) return raise_key_error(x);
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
    // The set itself among the others adds nothing: it is skipped, as a merge of it could
    // grow the copy's table and so change its order.
    for (const Value& other : args.positional) {
        if (!other.same_payload(self)) QV_TRY(add_all(*set_body(out), other));
    }
    return out;
}

Result<Value> intersect(const Value& self, const Value& given, Kind kind) {
    const Value& other = classes::as_plain_set(given);
    if (other.same_payload(self)) return value::set_copy(*set_body(self), kind);
    Value out = QV_TRY(value::make_set(kind));
    value::SetBody& result = *set_body(out);
    if (is_set(other)) {
        // The smaller of two sets is walked (the argument when the sizes are equal).
        Value walked = other, probed = self;
        if (set_body(other)->table.size() > set_body(self)->table.size())
            walked = self, probed = other;
        for (std::size_t i = 0; auto& [x, hash] : QV_TRY(elements(walked))) {
            if (QV_TRY(value::set_contains_hashed(*set_body(probed), x, hash)))
                QV_TRY(value::set_add_hashed(result, std::move(x), hash));
            QV_TRY(value::check_step(i++));
        }
        return out;
    }
    // An iterable in its own order, until the result holds as many elements as the set (the
    // rest of an iterator is left unread, as CPython leaves it).
    value::SetBody& probed = *set_body(self);
    QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        const std::int64_t hash = QV_TRY(value::hash_value(x));
        if (!QV_TRY(value::set_contains_hashed(probed, x, hash))) return true;
        QV_TRY(value::set_add_hashed(result, Value(x), hash));
        return result.table.size() < probed.table.size();
    }));
    return out;
}

Result<Value> set_intersection(const Value& self, const Args& args) {
    QV_TRY(
        check({qual(self, "set.intersection", "frozenset.intersection"), 0, -1, Wording::Expected},
              args));
    if (args.positional.empty()) return value::set_copy(*set_body(self), self.kind());
    // The first step meets the receiver itself: s.intersection(s) is a copy, with no probe.
    Value out = self;
    for (const Value& other : args.positional) out = QV_TRY(intersect(out, other, self.kind()));
    return out;
}

// difference_update() with one operand: a set's elements with their stored hashes; any other
// iterable (a dict too) item by item, then a table with many deleted slots is rebuilt.
Result<void> discard_all(const Value& self, const Value& given) {
    const Value& other = classes::as_plain_set(given);
    value::SetBody& body = *set_body(self);
    if (other.same_payload(self)) {
        value::set_clear(body);
        return value::set_recharge(body);
    }
    if (is_set(other)) return value::set_difference_update_from(body, *set_body(other));
    QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        QV_TRY(value::set_discard(body, x));
        return true;
    }));
    QV_TRY(value::set_discard_finished(body));
    return value::set_recharge(body);
}

// self - other as CPython builds it: against a set or dict that is not much smaller, the
// elements of self that it lacks go into a new set; otherwise a copy of self loses its items.
Result<Value> subtract(const Value& self, const Value& given, Kind kind) {
    const Value& other = classes::as_plain_set(given);
    std::optional<std::size_t> other_size;
    if (is_set(other)) other_size = set_body(other)->table.size();
    if (other.is(Kind::Dict)) other_size = value::dict_body(other)->size();
    if (!other_size || (set_body(self)->table.size() >> 2) > *other_size) {
        Value out = QV_TRY(value::set_copy(*set_body(self), kind));
        QV_TRY(discard_all(out, other));
        return out;
    }
    Value out = QV_TRY(value::make_set(kind));
    for (std::size_t i = 0; auto& [x, hash] : QV_TRY(elements(self))) {
        const bool found =
            other.is(Kind::Dict)
                ? QV_TRY(value::dict_find_hashed(*value::dict_body(other), x, hash)) != nullptr
                : QV_TRY(value::set_contains_hashed(*set_body(other), x, hash));
        if (!found) QV_TRY(value::set_add_hashed(*set_body(out), std::move(x), hash));
        QV_TRY(value::check_step(i++));
    }
    return out;
}

Result<Value> set_difference(const Value& self, const Args& args) {
    QV_TRY(check({qual(self, "set.difference", "frozenset.difference"), 0, -1, Wording::Expected},
                 args));
    if (args.positional.empty()) return value::set_copy(*set_body(self), self.kind());
    Value out = QV_TRY(subtract(self, args.positional[0], self.kind()));
    for (std::size_t i = 1; i < args.positional.size(); ++i)
        QV_TRY(discard_all(out, args.positional[i]));
    return out;
}

Result<Value> symmetric(const Value& self, const Value& given, Kind kind) {
    const Value& other = classes::as_plain_set(given);
    Value out = is_set(other) ? QV_TRY(value::set_copy(*set_body(other), kind))
                              : QV_TRY(new_set_of(other, kind));
    for (std::size_t i = 0; auto& [x, hash] : QV_TRY(elements(self))) {
        if (!QV_TRY(value::set_discard_hashed(*set_body(out), x, hash)))
            QV_TRY(value::set_add_hashed(*set_body(out), std::move(x), hash));
        QV_TRY(value::check_step(i++));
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

Result<Value> set_update(const Value& self, const Args& args) {
    QV_TRY(check({"set.update", 0, -1, Wording::Expected}, args));
    for (const Value& other : args.positional) QV_TRY(add_all(*set_body(self), other));
    return Value::none();
}

// The intersection's table becomes the set's, as CPython swaps the bodies: the pop finger
// stays with the set.
Result<Value> set_intersection_update(const Value& self, const Args& args) {
    Value r = QV_TRY(set_intersection(self, args));
    value::SetBody& body = *set_body(self);
    value::SetBody& result = *set_body(r);
    body.table.swap_bodies(result.table);
    std::swap(body.scalar_bytes, result.scalar_bytes);
    std::swap(body.eight_byte_count, result.eight_byte_count);
    QV_TRY(value::set_recharge(body));
    QV_TRY(value::set_recharge(result));
    return Value::none();
}

Result<Value> set_difference_update(const Value& self, const Args& args) {
    QV_TRY(check({"set.difference_update", 0, -1, Wording::Expected}, args));
    for (const Value& other : args.positional) QV_TRY(discard_all(self, other));
    return Value::none();
}

Result<Value> set_symmetric_difference_update(const Value& self, const Args& args) {
    const Value& other =
        *QV_TRY(one({"set.symmetric_difference_update", 1, 1, Wording::Exact}, args));
    value::SetBody& body = *set_body(self);
    if (other.same_payload(self)) {
        value::set_clear(body);
        QV_TRY(value::set_recharge(body));
        return Value::none();
    }
    // A dict's keys are walked in its order with their stored hashes; any other iterable is
    // made a set first and walked in that set's order.
    std::vector<std::pair<Value, std::int64_t>> items;
    if (other.is(Kind::Dict)) {
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(other), pos, e)) {
            items.emplace_back(e->key, e->hash);
            QV_TRY(value::check_step(items.size()));
        }
    } else {
        items = QV_TRY(elements(QV_TRY(as_set(other))));
    }
    for (std::size_t i = 0; auto& [x, hash] : items) {
        if (!QV_TRY(value::set_discard_hashed(*set_body(self), x, hash)))
            QV_TRY(value::set_add_hashed(*set_body(self), std::move(x), hash));
        QV_TRY(value::check_step(i++));
    }
    QV_TRY(value::set_recharge(*set_body(self)));
    return Value::none();
}

Result<Value> set_issubset(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(
        one({qual(self, "set.issubset", "frozenset.issubset"), 1, 1, Wording::Exact}, args));
    // Any iterable but a set is made a set first, as CPython does: all of it is read.
    const Value big = QV_TRY(as_set(other));
    return Value::from_bool(QV_TRY(value::set_is_subset(*set_body(self), *set_body(big))));
}

Result<Value> set_issuperset(const Value& self, const Args& args) {
    const Value& given = *QV_TRY(
        one({qual(self, "set.issuperset", "frozenset.issuperset"), 1, 1, Wording::Exact}, args));
    const Value& other = classes::as_plain_set(given);
    if (is_set(other))
        return Value::from_bool(QV_TRY(value::set_is_subset(*set_body(other), *set_body(self))));
    // Any other iterable is walked in place, to its first item the set lacks.
    return Value::from_bool(QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        return value::set_contains(*set_body(self), x);
    })));
}

Result<Value> set_isdisjoint(const Value& self, const Args& args) {
    const Value& other = *QV_TRY(
        one({qual(self, "set.isdisjoint", "frozenset.isdisjoint"), 1, 1, Wording::Exact}, args));
    if (other.same_payload(self)) return Value::from_bool(set_body(self)->table.empty());
    if (is_set(other))
        return Value::from_bool(QV_TRY(value::set_is_disjoint(*set_body(self), *set_body(other))));
    // Any other iterable is walked in place, to its first item the set holds: a set of a
    // subclass too, through its own __iter__.
    return Value::from_bool(QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        return !QV_TRY(value::set_contains(*set_body(self), x));
    })));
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
