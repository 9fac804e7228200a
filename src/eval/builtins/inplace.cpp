#include "eval/builtins/inplace.hpp"

#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"

namespace quorvane::eval::builtins {

using ast::Operator;

namespace {

bool is_set(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset);
}

bool is_int_like(const Value& v) {
    return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt);
}

Result<Value> call_method(const Value& receiver, Symbol name, const Value& arg) {
    return functions::call_method(receiver, name, Args{std::span<const Value>(&arg, 1), {}});
}

// The items of the list or array `fresh` become those of `a`.
Result<Value> replace_items(const Value& a, const Value& fresh) {
    QV_TRY(value::list_set_items(*value::list_body(a), std::move(value::list_body(fresh)->items)));
    return a;
}

// The entries of the Counter `fresh` become those of `a`.
Result<Value> replace_entries(const Value& a, const Value& fresh) {
    value::DictBody& body = *value::dict_body(a);
    std::vector<value::DictEntry> entries;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*value::dict_body(fresh), pos, e)) entries.push_back(*e);
    value::dict_clear(body);
    for (value::DictEntry& entry : entries)
        QV_TRY(
            value::dict_set_hashed(body, std::move(entry.key), entry.hash, std::move(entry.value)));
    return a;
}

// The bytes of the bytearray `fresh` become those of `a`; a bytearray with live memoryviews
// cannot change size, nor one that lends its buffer to the operation itself (`b += b`).
Result<Value> replace_bytes(const Value& a, const Value& fresh, bool lent) {
    if (!fresh.is(Kind::ByteArray)) return fresh;
    auto* body = a.as<value::ByteArrayBody>();
    std::string& bytes = fresh.as<value::ByteArrayBody>()->bytes;
    if ((body->exports != 0 || lent) && bytes.size() != body->bytes.size())
        return value::raise_error(Exc::BufferError,
                                  "Existing exports of data: object cannot be re-sized");
    QV_TRY(value::recharge_object(body, static_cast<std::int64_t>(bytes.size()) -
                                            static_cast<std::int64_t>(body->bytes.size())));
    body->bytes = std::move(bytes);
    return a;
}

// bytearray += bytes: the bytes are appended in place, the growth charged first, as CPython
// resizes the buffer it has.
Result<Value> append_bytes(const Value& a, const Value& b) {
    auto* body = a.as<value::ByteArrayBody>();
    const std::string_view more = b.is(Kind::Bytes)
                                      ? value::bytes_view(b)
                                      : std::string_view(b.as<value::ByteArrayBody>()->bytes);
    if (more.empty()) return a;
    if (body->exports != 0)
        return value::raise_error(Exc::BufferError,
                                  "Existing exports of data: object cannot be re-sized");
    QV_TRY(value::charge_object(body, more.size()));
    body->bytes.append(more);
    return a;
}

bool is_dict(const Value& v) {
    return v.is(Kind::Dict) || v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict);
}

// The counts a Counter's +=, -= and |= read from `other`: its items(), as a Counter. A builtin
// dict's are read in place; any other value's items() is called, which fails as the attribute
// read does where it has none.
Result<Value> counts_of_items(const Value& other) {
    Value out = QV_TRY(value::make_dict(Kind::Counter));
    value::DictBody& body = *value::dict_body(out);
    if (is_dict(other)) {
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(other), pos, e))
            QV_TRY(value::dict_set_hashed(body, e->key, e->hash, e->value));
        return out;
    }
    for (auto& [key, count] : QV_TRY(items_pairs(other)))
        QV_TRY(value::dict_set(body, std::move(key), std::move(count)));
    return out;
}

// counter &= other for an `other` that is not a Counter: each count is lowered to other[key]
// (a missing key fails as the subscript does), then counts not above zero go, as
// Counter.__iand__ does.
Result<Value> counter_intersect(const Value& a, const Value& b) {
    value::DictBody& body = *value::dict_body(a);
    std::vector<std::pair<Value, Value>> entries;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(body, pos, e)) entries.emplace_back(e->key, e->value);
    for (auto& [key, count] : entries) {
        Value other = QV_TRY(get_item(b, key));
        if (QV_TRY(object_truthy(QV_TRY(compare_op(ast::CmpOp::Lt, other, count)))))
            QV_TRY(value::dict_set(body, key, std::move(other)));
    }
    for (auto& [key, count] : entries) {
        auto* found = QV_TRY(value::dict_find(body, key));
        if (!found) continue;
        const Value zero = Value::from_int(0);
        if (!QV_TRY(object_truthy(QV_TRY(compare_op(ast::CmpOp::Gt, found->value, zero)))))
            QV_TRY(value::dict_remove(body, key));
    }
    return a;
}

} // namespace

bool concatenates_in_place(Kind kind) {
    switch (kind) {
    case Kind::List:
    case Kind::Deque:
    case Kind::Array:
    case Kind::ByteArray: return true;
    default: return false;
    }
}

Result<std::optional<Value>> builtin_inplace_op(Operator op, const Value& a, const Value& b) {
    switch (a.kind()) {
    case Kind::List:
        if (op == Operator::Add) {
            if (b.is(Kind::List) || b.is(Kind::Tuple)) {
                const std::span<const Value> items = value::sequence_view(b);
                QV_TRY(charge_items(items.size()));
                QV_TRY(value::list_extend(*value::list_body(a), items));
                return a;
            }
            // Any other iterable is appended item by item, as list.extend appends it.
            QV_TRY(functions::call_method(a, SYM_extend, Args{{&b, 1}, {}}));
            return a;
        }
        if (op == Operator::Mult && is_int_like(b))
            return replace_items(a, QV_TRY(binary_op(op, a, b)));
        return std::nullopt;
    case Kind::Array:
        if (op == Operator::Add && !b.is(Kind::Array))
            return value::raise_error(
                Exc::TypeError,
                fill("can only extend array with array (not \"{}\")", value::type_name(b)));
        if (op == Operator::Add && value::array_typecode(a) != value::array_typecode(b))
            return value::raise_error(Exc::TypeError, "can only extend with array of same kind");
        if (op == Operator::Add) {
            const std::string items = value::array_body(b)->bytes; // b may be a itself
            QV_TRY(value::array_append_bytes(*value::array_body(a), items));
            return a;
        }
        if (op == Operator::Mult && is_int_like(b)) {
            const Value fresh = QV_TRY(binary_op(op, a, b));
            QV_TRY(value::array_set_bytes(*value::array_body(a),
                                          std::move(value::array_body(fresh)->bytes)));
            return a;
        }
        return std::nullopt;
    case Kind::Set: {
        if (!is_set(b)) return std::nullopt;
        const Symbol method = op == Operator::BitOr    ? SYM_update
                              : op == Operator::BitAnd ? SYM_intersection_update
                              : op == Operator::Sub    ? SYM_difference_update
                              : op == Operator::BitXor ? SYM_symmetric_difference_update
                                                       : Symbol{};
        if (method == Symbol{}) return std::nullopt;
        QV_TRY(call_method(a, method, b));
        return a;
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
        if (op != Operator::BitOr) return std::nullopt;
        QV_TRY(call_method(a, SYM_update, b));
        return a;
    case Kind::ChainMap: {
        // maps[0].update(other): a Counter first adds the counts.
        if (op != Operator::BitOr) return std::nullopt;
        const std::vector<Value> maps = value::chain_maps(a);
        if (maps.empty()) return value::raise_error(Exc::IndexError, "list index out of range");
        QV_TRY(functions::call_value(QV_TRY(get_attribute(maps.front(), SYM_update)),
                                     Args{std::span<const Value>(&b, 1), {}}));
        return a;
    }
    case Kind::Counter:
        if (op != Operator::Add && op != Operator::Sub && op != Operator::BitOr &&
            op != Operator::BitAnd)
            return std::nullopt;
        if (b.is(Kind::Counter)) return replace_entries(a, QV_TRY(binary_op(op, a, b)));
        if (op == Operator::BitAnd) return counter_intersect(a, b);
        // +=, -= and |= read the other's items() as counts, as Counter's in-place methods do.
        return replace_entries(a, QV_TRY(binary_op(op, a, QV_TRY(counts_of_items(b)))));
    case Kind::Deque:
        if (op == Operator::Add) {
            QV_TRY(call_method(a, SYM_extend, b));
            return a;
        }
        if (op == Operator::Mult && is_int_like(b)) {
            // The repetition is built as a new deque (under its limits), whose items and
            // charge then move into this one.
            Value fresh = QV_TRY(binary_op(op, a, b));
            auto* body = a.as<value::DequeBody>();
            auto* built = fresh.as<value::DequeBody>();
            QV_TRY(value::recharge_object(body, static_cast<std::int64_t>(built->charged()) -
                                                    static_cast<std::int64_t>(body->charged())));
            // Repeating a deque other than once moves its items, under any walk of it. A
            // bounded deque of two items or more is repeated as often as its room asks, as
            // CPython's is: a full one is not changed at all.
            const bool once =
                (b.is(Kind::Int) && b.int_value() == 1) || (b.is(Kind::Bool) && b.bool_value());
            const std::size_t size = body->items.size();
            const bool positive = b.is(Kind::Bool)  ? b.bool_value()
                                  : b.is(Kind::Int) ? b.int_value() > 0
                                                    : value::bigint_sign(b) > 0;
            const bool full = size >= 2 && body->maxlen && size >= *body->maxlen && positive;
            if (size != 0 && !once && !full) ++body->state;
            body->items.swap(built->items);
            return a;
        }
        return std::nullopt;
    case Kind::ByteArray:
        if (op == Operator::Add && (b.is(Kind::Bytes) || b.is(Kind::ByteArray)) &&
            !b.same_payload(a))
            return append_bytes(a, b);
        if (op != Operator::Add && !(op == Operator::Mult && is_int_like(b))) return std::nullopt;
        // What is no buffer is refused by the operator, which names a subclass's instance.
        if (op == Operator::Add && !b.is(Kind::Instance) && !types::buffer_bytes(b))
            return std::nullopt;
        return replace_bytes(a, QV_TRY(binary_op(op, a, b)), b.same_payload(a));
    default: return std::nullopt;
    }
}

} // namespace quorvane::eval::builtins
