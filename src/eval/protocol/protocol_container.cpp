// Truth, length, membership, __index__ and item access on instances, with CPython's checks of
// what the dunder returned.
#include "eval/classes/builtin_bases.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "numeric/bigint.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_equal.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

using value::raise_error;

namespace {

// What len() makes of __len__'s result: a non-negative int that fits an index.
Result<std::int64_t> length_of(const Value& r) {
    // Bool is a kind of its own, apart from Int, so it has to be taken before the Int test below:
    // a `__len__` returning True gives a length of 1, and False gives 0.
    if (r.is(Kind::Bool)) return std::int64_t(r.bool_value());
    if (r.is(Kind::BigInt)) {
        // The sign is tested before the size, so -2**70 gets the same ValueError as -1, while
        // 2**70 is refused as an OverflowError.
        if (value::bigint_sign(r) < 0)
            return raise_error(Exc::ValueError, "__len__() should return >= 0");
        return value::index_size_refused(Exc::OverflowError, r);
    }
    // Bool and BigInt have been dealt with above, so whatever is not Int here is no integer at
    // all; int_value() is read only after this test.
    if (!r.is(Kind::Int))
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(r)));
    if (r.int_value() < 0) return raise_error(Exc::ValueError, "__len__() should return >= 0");
    return r.int_value();
}

// A sequence indexed by an instance uses its __index__; mappings take the instance as a key.
Result<std::optional<Value>> sequence_key(const Value& container, const Value& key) {
    switch (container.kind()) {
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::MemoryView:
    case Kind::List:
    case Kind::Array:
    case Kind::Tuple:
    case Kind::Deque: {
        // An empty result means the key has no `__index__`; the callers then hand the original key
        // to the types layer.
        std::optional<Value> i = QV_TRY(user_index(key));
        // An index past 64 bits is refused by the name of the key given.
        if (i && i->is(Kind::BigInt)) return value::index_size_refused(Exc::IndexError, key);
        return i;
    }
    // Unlike the sequences above, a range gets a BigInt index passed on as it is, without the
    // IndexError for its size.
    case Kind::Range: return user_index(key);
    default: return std::nullopt;
    }
}

} // namespace

// The order of the questions decides the answer: `__bool__`, then the bodies whose own truth
// outranks a length, then `__len__`, then any other body. An instance with none of these is true.
Result<bool> user_truthy(const Value& v) {
    if (const Value* m = value_dunder(v, value::DUNDER_BOOL)) {
        const Value r = QV_TRY(call_dunder_entry(*m, v));
        // No conversion is made here: a `__bool__` returning 1 is refused, although length_of
        // accepts a bool as a length.
        if (!r.is(Kind::Bool))
            return raise_error(Exc::TypeError, fill("__bool__ should return bool, returned {}",
                                                    value::type_name(r)));
        return r.bool_value();
    }
    // The own truth of a number, a timedelta and a ChainMap (any of its maps) comes before a
    // subclass's __len__.
    if (const Value* body = classes::builtin_body(v);
        body && (value::is_number(*body) || body->is(Kind::TimeDelta) || body->is(Kind::ChainMap)))
        return truthy(*body);
    // The inner QV_TRY passes on a failure of the call, the outer one a bad length, so a `__len__`
    // returning -1 raises in a truth test just as it does in len().
    if (const Value* m = value_dunder(v, value::DUNDER_LEN))
        return QV_TRY(length_of(QV_TRY(call_dunder_entry(*m, v)))) != 0;
    if (const Value* body = classes::builtin_body(v)) return truthy(*body);
    return true;
}

Result<std::int64_t> user_len(const Value& v) {
    if (const Value* m = value_dunder(v, value::DUNDER_LEN))
        return length_of(QV_TRY(call_dunder_entry(*m, v)));
    if (const Value* body = classes::container_body(v)) return types::len(*body);
    return raise_error(Exc::TypeError,
                       fill("object of type '{}' has no len()", value::type_name(v)));
}

Result<bool> user_contains(const Value& container, const Value& needle) {
    // `__contains__ = None` in a class body declares its instances no containers.
    if (const Value* m = value_dunder(container, value::DUNDER_CONTAINS)) {
        // None is an entry that was found, so it has to stop the search here; falling through
        // would let the body or iteration answer.
        if (m->is_none())
            return raise_error(Exc::TypeError,
                               fill("'{}' object is not a container", value::type_name(container)));
        // The method may return any object, which is reduced to its truth: a `__contains__`
        // returning 3 means the needle is present.
        return truthy(QV_TRY(call_dunder_entry(*m, container, needle)));
    }
    // The body answers before iteration is considered, so a subclass overriding only `__iter__`
    // does not change what `in` finds.
    if (const Value* body = classes::container_body(container))
        return types::contains(*body, needle);
    const Value* iter = value_dunder(container, value::DUNDER_ITER);
    // `__iter__ = None` refuses even when the class has `__getitem__`; `__getitem__` counts only
    // when there is no `__iter__` entry at all.
    if (iter ? iter->is_none() : !value_dunder(container, value::DUNDER_GETITEM))
        return raise_error(Exc::TypeError, fill("argument of type '{}' is not iterable",
                                                value::type_name(container)));
    Walk w = QV_TRY(Walk::start(container));
    Value item;
    while (QV_TRY(w.next_charged(item))) {
        // Identity comes first, so an item that is not equal to itself, such as a NaN, is still
        // found. The walk stops at the first match and a failing `__eq__` ends it with that error.
        if (value::is_same(item, needle) || QV_TRY(value::values_equal(item, needle))) return true;
    }
    return false;
}

Result<std::optional<Value>> user_index(const Value& v) {
    // An int of a subclass is its own index, as CPython's: its class's __index__ is not asked.
    const Value* body = classes::builtin_body(v);
    if (body && (body->is(Kind::Int) || body->is(Kind::BigInt))) return *body;
    const Value* m = value_dunder(v, value::DUNDER_INDEX);
    if (!m) return std::nullopt;
    Value r = QV_TRY(call_dunder_entry(*m, v));
    // With bools turned into 0 or 1 here, a result that is present is either Int or BigInt, and
    // callers need to test for no other kind.
    if (r.is(Kind::Bool)) return Value::from_int(r.bool_value());
    if (!r.is(Kind::Int) && !r.is(Kind::BigInt))
        return raise_error(Exc::TypeError,
                           fill("__index__ returned non-int (type {})", value::type_name(r)));
    return r;
}

Result<std::optional<Value>> user_mapping_as_dict(const Value& v, MappingRead read) {
    if (!v.is(Kind::Instance)) return std::nullopt;
    auto items = QV_TRY(mapping_items(v, read));
    // Empty means that `v` does not read as a mapping, which is different from an empty mapping:
    // that one gives an empty dict.
    if (!items) return std::nullopt;
    Value dict = QV_TRY(value::make_dict());
    for (auto& [key, item] : *items)
        QV_TRY(value::dict_set(*value::dict_body(dict), std::move(key), std::move(item)));
    return dict;
}

Result<Value> user_getitem(const Value& container, const Value& key) {
    if (!container.is(Kind::Instance)) {
        // The key is replaced by its plain integer and the operator starts again: with an
        // `__index__` returning 2, `xs[i]` becomes get_item(xs, 2).
        if (auto i = QV_TRY(sequence_key(container, key))) return get_item(container, *i);
        return types::getitem(container, key);
    }
    if (const Value* m = value_dunder(container, value::DUNDER_GETITEM))
        return call_dunder_entry(*m, container, key);
    if (classes::container_body(container)) return classes::body_getitem(container, key);
    return raise_error(Exc::TypeError,
                       fill("'{}' object is not subscriptable", value::type_name(container)));
}

Result<void> user_setitem(const Value& container, const Value& key, const Value& v) {
    if (!container.is(Kind::Instance)) {
        if (auto i = QV_TRY(sequence_key(container, key))) return set_item(container, *i, v);
        return types::setitem(container, key, v);
    }
    const Value* m = value_dunder(container, value::DUNDER_SETITEM);
    // The class's own `__setitem__` wins over the body. Without one the store goes straight to the
    // body held by the instance.
    if (const Value* body = classes::item_store_body(container); !m && body)
        return set_item(*body, key, v);
    if (!m)
        return raise_error(Exc::TypeError, fill("'{}' object does not support item assignment",
                                                value::type_name(container)));
    // What the method returns is dropped; only its failure reaches the caller.
    QV_TRY(call_dunder_entry(*m, container, key, v));
    return {};
}

Result<void> user_delitem(const Value& container, const Value& key) {
    if (!container.is(Kind::Instance)) {
        if (auto i = QV_TRY(sequence_key(container, key))) return delete_item(container, *i);
        return types::delitem(container, key);
    }
    const Value* m = value_dunder(container, value::DUNDER_DELITEM);
    if (const Value* body = classes::item_store_body(container); !m && body)
        return delete_item(*body, key);
    // Worded by CPython's path: a class's sequence slots for an index, the general one else.
    if (!m)
        return raise_error(Exc::TypeError,
                           fill("'{}' object {} support item deletion", value::type_name(container),
                                QV_TRY(types::index_int(key)) ? "doesn't" : "does not"));
    QV_TRY(call_dunder_entry(*m, container, key));
    return {};
}

} // namespace quorvane::eval::protocol
