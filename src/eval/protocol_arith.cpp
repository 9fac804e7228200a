// Binary, in-place and unary operators on instances, as CPython's binary_op1: the left
// operand's method, then the right operand's reflected one, except that a right operand whose
// class is a subclass of the left's and overrides the reflected method goes first.
#include "eval/builtin_bases.hpp"
#include "eval/class_lookup.hpp"
#include "eval/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/inplace.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol.hpp"
#include "eval/type_union.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval {

using ast::Operator;

namespace {

// Indexed by ast::Operator: Add, Sub, Mult, MatMult, Div, Mod, Pow, LShift, RShift, BitOr,
// BitXor, BitAnd, FloorDiv.
constexpr Symbol FORWARD[] = {SYM___add__,     SYM___sub__, SYM___mul__, SYM___matmul__,
                              SYM___truediv__, SYM___mod__, SYM___pow__, SYM___lshift__,
                              SYM___rshift__,  SYM___or__,  SYM___xor__, SYM___and__,
                              SYM___floordiv__};
// The order has to match FORWARD entry for entry: binary_dunders reads both tables with one index,
// so a swapped pair would match an operator with another operator's reflected method.
constexpr Symbol REFLECTED[] = {SYM___radd__,     SYM___rsub__, SYM___rmul__, SYM___rmatmul__,
                                SYM___rtruediv__, SYM___rmod__, SYM___rpow__, SYM___rlshift__,
                                SYM___rrshift__,  SYM___ror__,  SYM___rxor__, SYM___rand__,
                                SYM___rfloordiv__};
// Indexed by ast::Operator like the two tables above; user_inplace_op does the lookup without a
// bounds check.
constexpr Symbol INPLACE[] = {SYM___iadd__,     SYM___isub__, SYM___imul__, SYM___imatmul__,
                              SYM___itruediv__, SYM___imod__, SYM___ipow__, SYM___ilshift__,
                              SYM___irshift__,  SYM___ior__,  SYM___ixor__, SYM___iand__,
                              SYM___ifloordiv__};

// The user class behind `v`, or nothing for a plain builtin value. dunder_pair can apply the
// subclass-first rule only when both operands have one.
std::optional<Value> class_value(const Value& v) {
    if (!v.is(Kind::Instance) && !has_user_methods(v)) return std::nullopt;
    return user_type_of(v);
}

// `sub` derives from `sup` and is not `sup` itself.
bool is_proper_subclass(const Value& sub, const Value& sup) {
    // A class is not its own proper subclass, so two operands of one class never trigger the
    // subclass-first rule.
    if (sub.same_payload(sup)) return false;
    for (const Value& base : sub.as<value::ClassObject>()->mro_rest) {
        if (base.same_payload(sup)) return true;
    }
    return false;
}

bool is_sequence(const Value& v) {
    switch (v.kind()) {
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Array: return true;
    default: return false;
    }
}

// The span points at `arg` itself, so the argument has to stay alive until the method returns.
Result<Value> call_one(const Value& method, const Value& self, const Value& arg) {
    return call_dunder(method, self, std::span<const Value>(&arg, 1));
}

// What the builtin layer does when no dunder answered: printf-style formatting takes any
// right operand, a sequence repeats by an instance's __index__, a union's members join
// another type, else the TypeError.
Result<Value> builtin_fallback(Operator op, const Value& a, const Value& b, bool inplace) {
    // Only an operand with an __index__ result repeats the sequence: `[0] * n` with n.__index__()
    // giving 3 becomes `[0] * 3`. When user_index gives nothing, control falls through to the
    // TypeError; when it fails, QV_TRY passes that error on instead.
    if (op == Operator::Mult) {
        if (is_sequence(a)) {
            if (auto n = QV_TRY(user_index(b))) return binary_op(op, a, *n);
        } else if (is_sequence(b)) {
            if (auto n = QV_TRY(user_index(a))) return binary_op(op, *n, b);
        }
    }
    if (op == Operator::BitOr)
        if (std::optional<Value> u = QV_TRY(type_union(a, b))) return std::move(*u);
    // Here `inplace` affects nothing but the error; repetition and union joining run the same way
    // for `*=` and `*`.
    return fail(types::binary_type_error(arith_op(op), a, b, inplace));
}

} // namespace

namespace {

// a's `forward` method, then b's `reflected` one, with the subclass-first rule;
// NotImplemented when neither answers.
Result<Value> dunder_pair(Symbol forward, Symbol reflected, const Value& a, const Value& b) {
    const std::optional<Value> ca = class_value(a);
    const std::optional<Value> cb = class_value(b);
    const bool same_class = ca && cb && ca->same_payload(*cb);
    std::optional<Value> left = find_dunder(a, forward);
    // Operands of the same class get no reflected call: if `__add__` of a class answers
    // NotImplemented for two of its instances, its `__radd__` is not tried.
    std::optional<Value> right = same_class ? std::nullopt : find_dunder(b, reflected);
    if (right && ca && cb && is_proper_subclass(*cb, *ca)) {
        // The reflected method that `a` itself would use shows whether b's class overrides it. The
        // same payload means it was merely inherited, and then the usual left-first order holds.
        const std::optional<Value> inherited = find_dunder(a, reflected);
        if (!inherited || !inherited->same_payload(*right)) {
            Value r = QV_TRY(call_one(*right, b, a));
            if (!r.is(Kind::NotImplemented)) return r;
            // The reflected method has already declined, so it is dropped here; otherwise the last
            // step would call it a second time.
            right.reset();
        }
    }
    if (left) {
        Value r = QV_TRY(call_one(*left, a, b));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    // Whatever this call answers is returned as it stands, NotImplemented included, so callers
    // need a single check for both methods.
    if (right) return call_one(*right, b, a);
    return Value::not_implemented();
}

} // namespace

// A date or datetime moved by a timedelta keeps the class of the operand deriving from it:
// the result is made by calling that class with its fields, as CPython does.
Result<Value> keep_temporal_class(const Value& a, const Value& b, Value result) {
    // Subtracting two dates gives a timedelta, which has no operand class to keep, so it passes
    // through unchanged.
    if (!result.is(Kind::Date) && !result.is(Kind::DateTime)) return result;
    const Value* from = nullptr;
    for (const Value* v : {&a, &b}) {
        // An operand counts only when its body has the result's kind: for an instance with a Date
        // body plus a timedelta, the Date result matches the first operand and the timedelta is
        // passed over. Should both match, the later one, `b`, wins.
        const Value* body = builtin_body(*v);
        if (body && body->kind() == result.kind()) from = v;
    }
    if (!from) return result;
    return call_class_with_fields(from->as<value::InstanceObject>()->cls, result);
}

// Tries three layers in a fixed order: the special methods, then the builtin operator on the
// operands' bodies, then builtin_fallback. Each layer is reached only when the one before it had
// no answer; an error from any of them ends the operation.
Result<Value> user_binary_op(Operator op, const Value& a, const Value& b, bool inplace) {
    // Formatting is settled before any method lookup, so with a plain string or bytes on the left
    // this function does not look for `__rmod__` on the right operand.
    if (op == Operator::Mod && (a.is(Kind::String) || a.is(Kind::Bytes) || a.is(Kind::ByteArray)))
        return format::percent_format(a, b);
    Value r = QV_TRY(binary_dunders(op, a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    if (Value x, y; body_operands(a, b, x, y)) {
        // Both receivers are named locals, so they last through the operation and the
        // class-keeping calls below; unnamed temporaries would be gone before the operator ran.
        const value::ZoneReceiver receive_a(x, a);
        const value::ZoneReceiver receive_b(y, b);
        Value result = QV_TRY(inplace ? inplace_op(op, x, y) : binary_op(op, x, y));
        if (op == Operator::Add || op == Operator::Sub)
            result = QV_TRY(keep_temporal_class(a, b, result));
        // An in-place result skips this step and is returned as the operator made it.
        if (!inplace && (op == Operator::Add || op == Operator::Mult))
            return keep_deque_class(a, b, std::move(result));
        return result;
    }
    return builtin_fallback(op, a, b, inplace);
}

// A NotImplemented result means neither operand's method answered, and the caller chooses what to
// do next.
Result<Value> binary_dunders(Operator op, const Value& a, const Value& b) {
    const auto index = static_cast<std::size_t>(op);
    return dunder_pair(FORWARD[index], REFLECTED[index], a, b);
}

// Only the `__pow__` of `a` is asked, with both `b` and `m` as arguments; no reflected method of
// the other two operands is tried here.
Result<Value> user_pow_mod(const Value& a, const Value& b, const Value& m) {
    if (std::optional<Value> method = find_dunder(a, SYM___pow__)) {
        const Value args[] = {b, m};
        Value r = QV_TRY(call_dunder(*method, a, args));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    // The modulus alone may carry a body, as in pow(2, 5, M) where M wraps 7. All three operands
    // are therefore unwrapped again below rather than relying on the x and y of a body_operands
    // call that returned false.
    if (Value x, y; body_operands(a, b, x, y) || builtin_body(m)) {
        x = without_body(a);
        y = without_body(b);
        const Value args[] = {x, y, without_body(m)};
        // An operand that is still an instance after unwrapping has no builtin value to compute
        // with, so the call ends in the TypeError instead of reaching the builtin.
        if (!x.is(Kind::Instance) && !y.is(Kind::Instance) && !args[2].is(Kind::Instance))
            return functions::call_builtin(functions::builtin_value("pow"), Args{args, {}});
    }
    return types::pow_mod_unsupported(value::type_name(a), value::type_name(b),
                                      value::type_name(m));
}

// Follows the same path as user_binary_op, methods first and bodies second, but has no further
// fallback: the TypeError comes straight after.
Result<Value> user_divmod(const Value& a, const Value& b) {
    Value r = QV_TRY(dunder_pair(SYM___divmod__, SYM___rdivmod__, a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    if (Value x, y; body_operands(a, b, x, y)) {
        const Value args[] = {x, y};
        return functions::call_builtin(functions::builtin_value("divmod"), Args{args, {}});
    }
    return value::raise_error(Exc::TypeError,
                              fill("unsupported operand type(s) for divmod(): '{}' and '{}'",
                                   value::type_name(a), value::type_name(b)));
}

// An empty result means nothing was done in place, which leaves the caller free to try the
// ordinary binary operator; an error is kept apart from that.
Result<std::optional<Value>> user_inplace_op(Operator op, const Value& a, const Value& b) {
    std::optional<Value> m = find_dunder(a, INPLACE[static_cast<std::size_t>(op)]);
    if (!m) {
        // A mutable body changes in place (`xs += [1]` keeps xs the instance).
        const Value* body = builtin_body(a);
        // Only a body that is an object can be changed in place. A right operand that is still an
        // instance after unwrapping is left to the caller as well.
        if (!body || !body->is_object() || without_body(b).is(Kind::Instance)) return std::nullopt;
        std::optional<Value> r = QV_TRY(builtin_inplace_op(op, *body, without_body(b)));
        // The same payload means the body itself was changed, so the result is the instance around
        // it; returning the body would rebind the name to a plain builtin and lose the class. A
        // result with another payload, or none, is returned as it is.
        if (r && r->same_payload(*body)) return a;
        return r;
    }
    Value r = QV_TRY(call_one(*m, a, b));
    // The body is not tried after an in-place method declines; the operation goes back to the
    // caller as if there had been no method.
    if (r.is(Kind::NotImplemented)) return std::nullopt;
    return r;
}

// Anything but Invert and UAdd is treated as negation, so callers must pass no other kind of
// operator. The method's answer is returned without a NotImplemented check, and an instance with a
// body of 5 and no `__neg__` gives the plain result -5.
Result<Value> user_unary_op(ast::UnaryOpKind op, const Value& v) {
    const Symbol name = op == ast::UnaryOpKind::Invert ? SYM___invert__
                        : op == ast::UnaryOpKind::UAdd ? SYM___pos__
                                                       : SYM___neg__;
    if (std::optional<Value> m = find_dunder(v, name)) return call_dunder(*m, v, {});
    if (const Value* body = builtin_body(v)) return unary_op(op, *body);
    const types::UnaryOp u = op == ast::UnaryOpKind::Invert ? types::UnaryOp::Invert
                             : op == ast::UnaryOpKind::UAdd ? types::UnaryOp::Pos
                                                            : types::UnaryOp::Neg;
    return fail(types::unary_type_error(u, v));
}

} // namespace quorvane::eval
