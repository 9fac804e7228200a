// The methods of iterator values: __next__ and __iter__, as next() and iter() use them,
// __length_hint__ where CPython's iterator of that type has one, and __setstate__ of the walks
// over sequences and ranges, which moves them to an index.
#include <algorithm>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/ordering.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/operator_hint.hpp"
#include "objects/exception_value.hpp"
#include "objects/iterator_object.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> iterator_next(const Value& it, const Args& args) {
    QV_TRY(check({"__next__", 0, 0, Wording::Slot}, args));
    std::optional<Value> item = QV_TRY(next_item(it));
    if (item) return std::move(*item);
    return value::raise_error(Exc::StopIteration, "");
}

Result<Value> iterator_iter(const Value& it, const Args& args) {
    QV_TRY(check({"__iter__", 0, 0, Wording::Slot}, args));
    return it;
}

Result<Value> iterator_length_hint(const Value& it, const Args& args) {
    if (!modules::iterator_has_hint(it))
        return value::raise_error(
            Exc::AttributeError,
            fill("'{}' object has no attribute '__length_hint__'", value::type_name(it)));
    const std::string qualname = fill("{}.__length_hint__", value::type_name(it));
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    return Value::from_int(*QV_TRY(modules::iterator_remaining(it)));
}

// The iterators whose type has __setstate__ here: the forward walks of lists, tuples, strs,
// bytes and bytearrays, the reverse walks of a list and of other sequences, and range walks.
bool has_state(const Value& v) {
    if (!v.is(Kind::BuiltinIter)) return false;
    switch (v.as<value::IteratorObject>()->name) {
    case value::BuiltinIterName::ListIterator:
    case value::BuiltinIterName::TupleIterator:
    case value::BuiltinIterName::StrAsciiIterator:
    case value::BuiltinIterName::StrIterator:
    case value::BuiltinIterName::BytesIterator:
    case value::BuiltinIterName::BytearrayIterator:
    case value::BuiltinIterName::ListReverseIterator:
    case value::BuiltinIterName::Reversed:
    case value::BuiltinIterName::RangeIterator: return true;
    default: return false;
    }
}

// The index a sequence iterator's __setstate__ takes, read as CPython's PyLong_AsSsize_t reads
// it: an int, of a subclass too, and nothing converted through __index__.
Result<std::int64_t> ssize_index(const Value& given) {
    const Value& v = classes::without_body(given);
    if (!v.is(Kind::Int) && !v.is(Kind::Bool) && !v.is(Kind::BigInt))
        return value::raise_error(Exc::TypeError, "an integer is required");
    return index_arg(v);
}

// The index of a range iterator: through __index__ as a C long for range_iterator; any int for
// longrange_iterator, which compares it with 0 first (so a value that is no int fails that
// comparison), kept here within 64 bits.
Result<std::int64_t> range_index(const Value& given, bool wide) {
    if (!wide) {
        const Value n = QV_TRY(int_arg(given));
        if (n.is(Kind::BigInt))
            return value::raise_error(Exc::OverflowError,
                                      "Python int too large to convert to C long");
        return index_arg(n);
    }
    const Value& v = classes::without_body(given);
    if (!v.is(Kind::Int) && !v.is(Kind::Bool) && !v.is(Kind::BigInt))
        QV_TRY(less_than(given, Value::from_int(0)));
    return index_arg(QV_TRY(int_arg(v)), true);
}

// The length of the sequence a walk goes over, as len() gives it (a user __len__ included).
Result<std::int64_t> length_of(const Value& sequence) {
    const Value n = QV_TRY(call_value(builtin_value("len"), Args{std::span(&sequence, 1), {}}));
    return n.int_value();
}

// it.__setstate__(index): the walk goes on from `index`, clipped to the items there are (to
// one before the first for a reverse walk). An iterator that ran out stays out, as CPython's
// drop their sequence then; a range's keeps its range.
Result<Value> iterator_setstate(const Value& v, const Args& args) {
    if (!has_state(v))
        return value::raise_error(
            Exc::AttributeError,
            fill("'{}' object has no attribute '__setstate__'", value::type_name(v)));
    const std::string qualname = fill("{}.__setstate__", value::type_name(v));
    QV_TRY(check({qualname, 1, 1, Wording::Exact}, args));
    auto& it = *v.as<value::IteratorObject>();
    const Value& given = args.positional[0];
    if (it.name == value::BuiltinIterName::RangeIterator) {
        // A range's walk that ran out in an older blob holds no range: it stays out.
        if (!it.source.is(Kind::Range)) {
            QV_TRY(range_index(given, false));
            return Value();
        }
        const auto& r = *it.source.as<value::RangeObject>();
        const std::int64_t index = QV_TRY(range_index(given, r.wide));
        const unsigned __int128 size = types::range_size(r);
        const auto last = static_cast<std::int64_t>(
            std::min<unsigned __int128>(size, static_cast<unsigned __int128>(INT64_MAX)));
        it.position = std::clamp<std::int64_t>(index, 0, last);
        return Value();
    }
    const std::int64_t index = QV_TRY(ssize_index(given));
    if (it.exhausted) return Value();
    const std::int64_t length = QV_TRY(length_of(it.source));
    if (it.name == value::BuiltinIterName::ListReverseIterator ||
        it.name == value::BuiltinIterName::Reversed) {
        it.position = std::clamp<std::int64_t>(index, -1, length - 1);
        // A str of other than ASCII is walked back by its bytes, from where the character at
        // the position ends.
        if (it.name == value::BuiltinIterName::Reversed && it.source.is(Kind::String) &&
            !value::str_object(it.source)->ascii)
            it.expected_size = static_cast<std::int64_t>(value::str_byte_offset(
                *value::str_object(it.source), static_cast<std::uint64_t>(it.position + 1)));
        return Value();
    }
    const std::int64_t at = std::clamp<std::int64_t>(index, 0, length);
    // A str's walk keeps the byte offset of its next character.
    it.position = it.name == value::BuiltinIterName::StrIterator
                      ? static_cast<std::int64_t>(value::str_byte_offset(
                            *value::str_object(it.source), static_cast<std::uint64_t>(at)))
                      : at;
    return Value();
}

} // namespace

bool iterator_has_method(const Value& it, Symbol name) {
    if (it.is(Kind::AsyncGenStep)) return name != SYM___await__ || !wrapped_coroutine(it);
    if (name == SYM___setstate__) return has_state(it);
    return name != SYM___length_hint__ || modules::iterator_has_hint(it);
}

void add_iterator_methods(MethodTable& t) {
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___next__, iterator_next);
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___iter__, iterator_iter);
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___length_hint__, iterator_length_hint);
    t.add({Kind::BuiltinIter}, SYM___setstate__, iterator_setstate);
}

} // namespace quorvane::eval::functions::methods
