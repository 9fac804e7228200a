// The methods of ranges: count and index by arithmetic where CPython uses it.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// How range.count and range.index look for `x`: ints and floats by arithmetic, values that
// may equal an int in their own way by walking the range as CPython does, and every other kind
// is never an element.
enum class RangeSearch { Arithmetic, Walk, Absent };

RangeSearch range_search(const Value& x) {
    switch (x.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float: return RangeSearch::Arithmetic;
    case Kind::Instance:
    case Kind::EnumMember:
    case Kind::Complex:
    case Kind::Decimal:
    case Kind::Fraction: return RangeSearch::Walk;
    default: return RangeSearch::Absent;
    }
}

// The first position at which the range holds a value equal to `x`, walking it.
Result<std::optional<Value>> range_walk(const value::RangeObject& r, const Value& x,
                                        std::int64_t& matches, bool first_only) {
    const unsigned __int128 n = types::range_size(r);
    std::optional<Value> first;
    for (unsigned __int128 i = 0; i < n; ++i) {
        if (!QV_TRY(value::values_equal(QV_TRY(types::range_element(r, i)), x))) continue;
        ++matches;
        if (!first) first = QV_TRY(value::int_from_i128(static_cast<__int128>(i)));
        if (first_only) break;
    }
    return first;
}

Result<Value> range_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"range.count", 1, 1, Wording::Exact}, args));
    const auto& r = *self.as<value::RangeObject>();
    std::int64_t n = 0;
    switch (range_search(x)) {
    case RangeSearch::Arithmetic: n = QV_TRY(types::range_find(r, x)).has_value(); break;
    case RangeSearch::Walk: QV_TRY(range_walk(r, x, n, false)); break;
    case RangeSearch::Absent: break;
    }
    return Value::from_int(n);
}

Result<Value> range_index(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"range.index", 1, 1, Wording::Exact}, args));
    const auto& r = *self.as<value::RangeObject>();
    std::int64_t n = 0;
    std::optional<Value> i;
    switch (range_search(x)) {
    case RangeSearch::Arithmetic: i = QV_TRY(types::range_find(r, x)); break;
    case RangeSearch::Walk: i = QV_TRY(range_walk(r, x, n, true)); break;
    case RangeSearch::Absent: break;
    }
    if (i) return *i;
    if (x.is(Kind::Int) || x.is(Kind::Bool) || x.is(Kind::BigInt))
        return raise_error(Exc::ValueError, fill("{} is not in range", QV_TRY(value::repr(x))));
    return raise_error(Exc::ValueError, "sequence.index(x): x not in sequence");
}

} // namespace

void add_range_methods(MethodTable& t) {
    t.add(Kind::Range, SYM_count, range_count);
    t.add(Kind::Range, SYM_index, range_index);
}

} // namespace quorvane::eval::functions::methods
