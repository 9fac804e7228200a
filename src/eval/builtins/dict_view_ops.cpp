// The set operators of keys and items views with any iterable on the other side, as CPython's
// views give them: the left operand is made a set (a keys view from its dict) and the matching
// in-place set method takes the right one; & walks one side and asks the view. The result is
// always a set.
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/check_point.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::builtins {

namespace {

bool is_set_view(const Value& v) {
    return v.is(Kind::DictView) && value::dict_view_kind(v) != value::DictViewKind::Values;
}

bool is_set_operator(ast::Operator op) {
    return op == ast::Operator::BitAnd || op == ast::Operator::BitOr || op == ast::Operator::Sub ||
           op == ast::Operator::BitXor;
}

// set(v), where a keys view stands for its dict: its keys with their stored hashes, after one
// resize for them all.
Result<Value> to_set(const Value& v) {
    Value out = QV_TRY(value::make_set());
    value::SetBody& s = *value::set_body(out);
    if (v.is(Kind::DictView) && value::dict_view_kind(v) == value::DictViewKind::Keys) {
        const Value contents = QV_TRY(value::view_contents(v));
        std::vector<std::pair<Value, std::int64_t>> keys;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(contents), pos, e)) {
            keys.emplace_back(e->key, e->hash);
            QV_TRY(value::check_step(keys.size()));
        }
        QV_TRY(value::set_reserve_for(s, keys.size()));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QV_TRY(value::set_add_hashed(s, std::move(keys[i].first), keys[i].second));
            QV_TRY(value::check_step(i));
        }
        return out;
    }
    if (QV_TRY(value::set_update_from(s, v))) return out;
    QV_TRY(each_walked(v, [&](const Value& x) -> Result<bool> {
        QV_TRY(value::set_add(s, x));
        return true;
    }));
    return out;
}

Result<Value> apply(const Value& left, Symbol method, const Value& right) {
    Value out = QV_TRY(to_set(left));
    QV_TRY(functions::call_method(out, method, Args{std::span<const Value>(&right, 1), {}}));
    return out;
}

Result<std::size_t> size_of(const Value& v) {
    return static_cast<std::size_t>(QV_TRY(types::len(v)));
}

// view & other: a set that is not smaller meets the view with intersection(); otherwise the
// smaller side (the other view when both are views and it is not larger) is walked and each
// item the view holds is added.
Result<Value> intersect(Value view, Value other) {
    if (!is_set_view(view)) std::swap(view, other);
    const std::size_t view_size = QV_TRY(size_of(view));
    if (other.is(Kind::Set) && view_size <= QV_TRY(size_of(other)))
        return functions::call_method(other, SYM_intersection,
                                      Args{std::span<const Value>(&view, 1), {}});
    if (is_set_view(other) && QV_TRY(size_of(other)) > view_size) std::swap(view, other);
    Value out = QV_TRY(value::make_set());
    QV_TRY(each_walked(other, [&](const Value& x) -> Result<bool> {
        if (QV_TRY(types::contains(view, x))) QV_TRY(value::set_add(*value::set_body(out), x));
        return true;
    }));
    return out;
}

bool is_items_view(const Value& v) {
    return v.is(Kind::DictView) && value::dict_view_kind(v) == value::DictViewKind::Items;
}

struct Item {
    Value key;
    std::int64_t hash;
    Value value;
};

// The live entries, taken before any comparison can change the dict.
std::vector<Item> items_of(const value::DictBody& d) {
    std::vector<Item> out;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) out.push_back({e->key, e->hash, e->value});
    return out;
}

Result<Value> pair(const Item& item) {
    const Value items[] = {item.key, item.value};
    return value::make_tuple(std::span<const Value>(items));
}

// items ^ items: the right dict's pairs that the left lacks (a key with another value too),
// then what is left of a copy of the left dict once the pairs both hold are taken out.
Result<Value> items_xor(const Value& a, const Value& b) {
    const auto left = items_of(*value::dict_body(QV_TRY(value::view_contents(a))));
    const auto right = items_of(*value::dict_body(QV_TRY(value::view_contents(b))));
    Value rest = QV_TRY(value::make_dict());
    value::DictBody& r = *value::dict_body(rest);
    for (std::size_t i = 0; i < left.size(); ++i) {
        QV_TRY(value::dict_set_hashed(r, left[i].key, left[i].hash, left[i].value));
        QV_TRY(value::check_step(i));
    }
    Value out = QV_TRY(value::make_set());
    value::SetBody& s = *value::set_body(out);
    for (std::size_t i = 0; i < right.size(); ++i) {
        const Item& item = right[i];
        QV_TRY(value::check_step(i));
        bool both = false;
        if (value::DictEntry* e = QV_TRY(value::dict_find_hashed(r, item.key, item.hash))) {
            const Value held = e->value;
            both = held.same_payload(item.value) || QV_TRY(value::values_equal(held, item.value));
        }
        if (both)
            QV_TRY(value::dict_remove_hashed(r, item.key, item.hash));
        else
            QV_TRY(value::set_add(s, QV_TRY(pair(item))));
    }
    const auto rest_items = items_of(r);
    for (std::size_t i = 0; i < rest_items.size(); ++i) {
        QV_TRY(value::set_add(s, QV_TRY(pair(rest_items[i]))));
        QV_TRY(value::check_step(i));
    }
    return out;
}

} // namespace

Result<std::optional<Value>> view_set_op(ast::Operator op, const Value& a, const Value& b) {
    if (!is_set_operator(op) || !(is_set_view(a) || is_set_view(b))) return std::nullopt;
    switch (op) {
    case ast::Operator::Sub:
        return std::optional<Value>(QV_TRY(apply(a, SYM_difference_update, b)));
    case ast::Operator::BitOr: return std::optional<Value>(QV_TRY(apply(a, SYM_update, b)));
    case ast::Operator::BitXor:
        if (is_items_view(a) && is_items_view(b))
            return std::optional<Value>(QV_TRY(items_xor(a, b)));
        return std::optional<Value>(QV_TRY(apply(a, SYM_symmetric_difference_update, b)));
    default: return std::optional<Value>(QV_TRY(intersect(a, b)));
    }
}

} // namespace quorvane::eval::builtins
