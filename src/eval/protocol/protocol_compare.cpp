// Rich comparisons on instances, as CPython's do_richcompare: the right operand's reflected
// method first when its class is a proper subclass of the left's, then the left operand's
// method, then the reflected one; == and != fall back to identity, orderings to the
// TypeError. The answer is whatever the method returned.
#include "eval/classes/builtin_bases.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/value_equal.hpp"
#include "types/types.hpp"

namespace quorvane::eval::protocol {

using types::CompareOp;

namespace {

// Indexed by CompareOp: Eq, Ne, Lt, Le, Gt, Ge.
constexpr ast::CmpOp CMP_OP[] = {ast::CmpOp::Eq,  ast::CmpOp::NotEq, ast::CmpOp::Lt,
                                 ast::CmpOp::LtE, ast::CmpOp::Gt,    ast::CmpOp::GtE};
constexpr CompareOp SWAPPED[] = {CompareOp::Eq, CompareOp::Ne, CompareOp::Gt,
                                 CompareOp::Ge, CompareOp::Lt, CompareOp::Le};

// self's answer to `self op other`: its method, or for != the inverse of its __eq__ (what
// object.__ne__ does); NotImplemented when it has neither.
Result<Value> offer(CompareOp op, const Value& self, const Value& other) {
    value::ClassObject* c = dunder_class(self);
    if (!c) return Value::not_implemented();
    if (const Value* m = class_dunder(*c, Dunder(value::DUNDER_COMPARE + static_cast<int>(op))))
        return call_dunder_entry(*m, self, other);
    // A builtin type's own != comes before object's inverse of __eq__.
    if (op == CompareOp::Ne && !classes::builtin_body(self)) {
        if (const Value* eq = class_dunder(*c, value::DUNDER_COMPARE)) {
            const Value r = QV_TRY(call_dunder_entry(*eq, self, other));
            if (r.is(Kind::NotImplemented)) return r;
            return Value::from_bool(!QV_TRY(truthy(r)));
        }
        return Value::not_implemented();
    }
    if (op == CompareOp::Eq) return Value::not_implemented();
    return derived_order(op, self, other);
}

// The right operand's class is a proper subclass of the left's.
bool right_goes_first(const value::ClassObject* ca, const value::ClassObject* cb) {
    if (!ca || !cb || ca == cb) return false;
    for (const Value& base : cb->mro_rest) {
        if (base.as<value::ClassObject>() == ca) return true;
    }
    return false;
}

// True when no method of `v`'s type takes part in == and != with it, nor a builtin value it
// extends: an instance whose classes define neither __eq__ nor __ne__, or a value with no
// user methods.
bool compares_by_identity(const Value& v) {
    if (v.is(Kind::Instance)) {
        const auto& inst = *v.as<value::InstanceObject>();
        if (!inst.body.is_none()) return false;
        value::ClassObject& c = *inst.cls.as<value::ClassObject>();
        return !class_dunder(c, Dunder(value::DUNDER_COMPARE + int(CompareOp::Eq))) &&
               !class_dunder(c, Dunder(value::DUNDER_COMPARE + int(CompareOp::Ne)));
    }
    return !has_user_methods(v);
}

} // namespace

Result<Value> compare_dunders(CompareOp op, const Value& a, const Value& b) {
    const CompareOp swapped = SWAPPED[static_cast<int>(op)];
    const value::ClassObject* ca = dunder_class(a);
    const value::ClassObject* cb = dunder_class(b);
    const bool reflected_first = right_goes_first(ca, cb);
    if (reflected_first) {
        Value r = QV_TRY(offer(swapped, b, a));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    if (ca) {
        Value r = QV_TRY(offer(op, a, b));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    if (!reflected_first && cb) return offer(swapped, b, a);
    return Value::not_implemented();
}

Result<Value> user_compare(CompareOp op, const Value& a, const Value& b) {
    if ((op == CompareOp::Eq || op == CompareOp::Ne) && compares_by_identity(a) &&
        compares_by_identity(b))
        return Value::from_bool(value::is_same(a, b) == (op == CompareOp::Eq));
    Value r = QV_TRY(compare_dunders(op, a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    if (Value x, y; classes::body_operands(a, b, x, y)) {
        const value::ZoneReceiver receive_a(x, a);
        const value::ZoneReceiver receive_b(y, b);
        const bool order = op != CompareOp::Eq && op != CompareOp::Ne;
        if (!order || (value::is_number(x) && value::is_number(y)))
            return compare_op(CMP_OP[static_cast<int>(op)], x, y);
        // Bodies the builtin order refuses are refused under the operands' own type names.
        Value r = QV_TRY(types::compare(op, x, y));
        if (!r.is(Kind::NotImplemented)) return r;
        return fail(types::compare_type_error(op, a, b));
    }
    switch (op) {
    case CompareOp::Eq: return Value::from_bool(value::is_same(a, b));
    case CompareOp::Ne: return Value::from_bool(!value::is_same(a, b));
    default: return fail(types::compare_type_error(op, a, b));
    }
}

} // namespace quorvane::eval::protocol
