// The methods of slice objects.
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

// slice.indices(length): CPython's clamping of start, stop and step.
Result<Value> slice_indices(const Value& self, const Args& args) {
    // The length is converted and checked before any bound is looked at, so a negative length is
    // refused even when the slice's own members are bad too.
    std::int64_t length =
        QV_TRY(index_arg(*QV_TRY(one({"slice.indices", 1, 1, Wording::Exact}, args))));
    if (length < 0) return raise_error(Exc::ValueError, "length should not be negative");
    const auto* s = self.as<value::SliceObject>();
    // A bound as an int: its own, or its __index__.
    auto int_of = [](const Value& v) -> Result<Value> {
        if (v.is(Kind::Int) || v.is(Kind::BigInt)) return v;
        if (const std::optional<Value> index = QV_TRY(types::index_int(v))) return *index;
        return raise_error(Exc::TypeError,
                           "slice indices must be integers or None or have an __index__ method");
    };
    auto index_of = [&](const Value& v) -> Result<std::int64_t> {
        return index_arg(QV_TRY(int_of(v)), true);
    };
    // A step past 64 bits is given back whole; only its sign bears on the bounds.
    const Value step_value = s->step.is_none() ? Value::from_int(1) : QV_TRY(int_of(s->step));
    std::int64_t step = QV_TRY(index_arg(step_value, true));
    if (step == 0) return fail(types::zero_slice_step());
    bool back = step < 0;
    // Negative positions count from the end, and those out of range go to the nearest edge for the
    // direction. With length 5, -7 becomes 0 going forward and -1 going back, while 9 becomes 5
    // going forward and 4 going back. -1 is the "before the first item" edge of a backward slice.
    auto clamp = [&](const Value& v, std::int64_t dflt) -> Result<std::int64_t> {
        if (v.is_none()) return dflt;
        std::int64_t i = QV_TRY(index_of(v));
        if (i < 0) {
            i = i < -length ? (back ? -1 : 0) : i + length;
        } else if (i >= length) {
            i = back ? length - 1 : length;
        }
        return i;
    };
    // The direction must be known before the defaults can be chosen, so the step is read first.
    // slice(None, None, -1) with length 5 gives start 4, stop -1 and step -1, which visits 4 down
    // to 0.
    std::int64_t start = QV_TRY(clamp(s->start, back ? length - 1 : 0));
    std::int64_t stop = QV_TRY(clamp(s->stop, back ? -1 : length));
    return value::make_tuple({Value::from_int(start), Value::from_int(stop), step_value});
}

} // namespace

// Puts `indices` in the table for the slice kind; slice_indices has internal linkage and is
// reached only through this entry.
void add_slice_methods(MethodTable& t) {
    t.add(Kind::Slice, SYM_indices, slice_indices);
}

} // namespace quorvane::eval::functions::methods
