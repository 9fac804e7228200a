/*
 * Decides whether one value sorts before another by trying direct comparisons first and leaving
 * the remaining kinds to compare_op. Two tuples or two lists are walked to their first unequal
 * pair, and less_than is called again on that pair, so nesting leads to recursion. Errors from
 * equality or the operator are passed to the caller.
 */
#include "eval/functions/methods/ordering.hpp"

#include <span>

#include "eval/operators.hpp"
#include "objects/bytes_object.hpp"
#include "objects/cycle.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

Result<bool> less_than(const Value& a, const Value& b) {
    if (value::is_number(a) && value::is_number(b) && !a.is(Kind::Complex) &&
        !b.is(Kind::Complex)) {
        if (auto order = value::compare_numbers(a, b)) return *order < 0;
        // Without an order between plain numbers the answer is false; enum members go on to the
        // operator layer.
        if (!a.is(Kind::EnumMember) && !b.is(Kind::EnumMember)) return false; // a NaN
    }
    if (a.is(Kind::String) && b.is(Kind::String))
        return value::str_view(a) < value::str_view(b); // UTF-8 order is code-point order
    if (a.is(Kind::Bytes) && b.is(Kind::Bytes)) return value::bytes_view(a) < value::bytes_view(b);
    if ((a.is(Kind::Tuple) && b.is(Kind::Tuple)) || (a.is(Kind::List) && b.is(Kind::List))) {
        // Each level is one of the recursion limit, as in CPython's nested comparisons.
        const cycle::DepthGuard depth;
        if (!depth.ok()) return value::compare_too_deep();
        Value hold_a = a, hold_b = b; // user __eq__ may change a list
        for (std::size_t i = 0;; ++i) {
            // The views are taken anew for each index, because a comparison may have resized a
            // list.
            std::span<const Value> x = value::sequence_view(hold_a),
                                   y = value::sequence_view(hold_b);
            // When one sequence runs out, the shorter is less: (1, 2) < (1, 2, 3).
            if (i >= x.size() || i >= y.size()) return x.size() < y.size();
            Value xi = x[i], yi = y[i];
            // Identity is tested first, so a NaN shared by both sequences counts as equal and the
            // walk continues.
            if (!value::is_same(xi, yi) && !QV_TRY(value::values_equal(xi, yi)))
                return grow_stack([&] { return less_than(xi, yi); });
        }
    }
    return truthy(QV_TRY(compare_op(ast::CmpOp::Lt, a, b)));
}

} // namespace quorvane::eval::functions::methods
