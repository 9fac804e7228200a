// Counter's binary operators as CPython writes them in Python, for operands that are instances
// of classes deriving from Counter: each reads `self.items()`, `other[elem]`, `other.items()`
// and `elem in self`, so an override of any of them is met. The builtin Counters' own
// arithmetic (types) gives the same where nothing is overridden.
#include "eval/classes/builtin_bases.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"

namespace quorvane::eval {

namespace {

Result<bool> test(ast::CmpOp op, const Value& a, const Value& b) {
    return object_truthy(QV_TRY(compare_op(op, a, b)));
}

} // namespace

Result<Value> counter_python_binary(ast::Operator op, const Value& a, const Value& b) {
    if (!classes::without_body(b).is(Kind::Counter)) return Value::not_implemented();
    Value out = QV_TRY(value::make_dict(Kind::Counter));
    value::DictBody& r = *value::dict_body(out);
    const Value zero = Value::from_int(0);
    for (auto& [key, count] : QV_TRY(items_pairs(a))) {
        Value other = QV_TRY(get_item(b, key));
        Value next;
        switch (op) {
        case ast::Operator::Add:
        case ast::Operator::Sub: next = QV_TRY(binary_op(op, count, other)); break;
        case ast::Operator::BitOr:
            next = QV_TRY(test(ast::CmpOp::Lt, count, other)) ? other : count;
            break;
        default: next = QV_TRY(test(ast::CmpOp::Lt, count, other)) ? count : other; break;
        }
        if (QV_TRY(test(ast::CmpOp::Gt, next, zero)))
            QV_TRY(value::dict_set(r, std::move(key), std::move(next)));
    }
    if (op == ast::Operator::BitAnd) return out;
    // The keys of `b` alone: a positive count added or joined, a negative one subtracted.
    for (auto& [key, count] : QV_TRY(items_pairs(b))) {
        if (QV_TRY(contains(a, key))) continue;
        if (op == ast::Operator::Sub) {
            if (QV_TRY(test(ast::CmpOp::Lt, count, zero)))
                QV_TRY(value::dict_set(r, std::move(key),
                                       QV_TRY(binary_op(ast::Operator::Sub, zero, count))));
        } else if (QV_TRY(test(ast::CmpOp::Gt, count, zero))) {
            QV_TRY(value::dict_set(r, std::move(key), std::move(count)));
        }
    }
    return out;
}

} // namespace quorvane::eval
