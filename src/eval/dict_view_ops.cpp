// The set operators of keys and items views with any iterable on the other side, as CPython's
// views give them: the other operand is made a set first, and the result is always a set.
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"
#include "objects/set_body.hpp"

namespace quorvane::eval {

namespace {

bool is_set_view(const Value& v) {
    return v.is(Kind::DictView) && value::dict_view_kind(v) != value::DictViewKind::Values;
}

bool is_set_operator(ast::Operator op) {
    return op == ast::Operator::BitAnd || op == ast::Operator::BitOr || op == ast::Operator::Sub ||
           op == ast::Operator::BitXor;
}

Result<Value> as_set(const Value& v) {
    if (v.is(Kind::Set) || is_set_view(v)) return v;
    const std::vector<Value> items = QV_TRY(collect(v));
    return value::make_set_from(Kind::Set, items);
}

} // namespace

Result<std::optional<Value>> view_set_op(ast::Operator op, const Value& a, const Value& b) {
    if (!is_set_operator(op) || !(is_set_view(a) || is_set_view(b))) return std::nullopt;
    return std::optional<Value>(
        QV_TRY(types::binary_op(arith_op(op), QV_TRY(as_set(a)), QV_TRY(as_set(b)))));
}

} // namespace quorvane::eval
