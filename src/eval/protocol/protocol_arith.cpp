// Binary, in-place and unary operators on instances, as CPython's binary_op1: the left
// operand's method, then the right operand's reflected one, except that a right operand whose
// class is a subclass of the left's and overrides the reflected method goes first.
#include "eval/builtins/inplace.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "eval/typing/type_union.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval::protocol {

using ast::Operator;

namespace {

// `sub` derives from `sup` and is not `sup` itself.
bool is_proper_subclass(const value::ClassObject& sub, const value::ClassObject& sup) {
    if (&sub == &sup) return false;
    for (const Value& base : sub.mro_rest) {
        if (base.as<value::ClassObject>() == &sup) return true;
    }
    return false;
}

// The __index__ of an instance that repeats a sequence: a count past 64 bits is refused by the
// instance's name.
Result<std::optional<Value>> repeat_index(const Value& operand) {
    std::optional<Value> n = QV_TRY(user_index(operand));
    if (n && n->is(Kind::BigInt)) return value::index_size_refused(Exc::OverflowError, operand);
    return n;
}

// What the builtin layer does when no dunder answered: printf-style formatting takes any
// right operand, a sequence repeats by an instance's __index__, a union's members join
// another type, else the TypeError.
Result<Value> builtin_fallback(Operator op, const Value& a, const Value& b, bool inplace) {
    if (op == Operator::Mult) {
        if (types::detail::repeats(a.kind())) {
            if (auto n = QV_TRY(repeat_index(b))) return binary_op(op, a, *n);
        } else if (types::detail::repeats(b.kind())) {
            if (auto n = QV_TRY(repeat_index(a))) return binary_op(op, *n, b);
        }
    }
    if (op == Operator::BitOr) {
        if (std::optional<Value> u = QV_TRY(chainmap_union(a, b))) return std::move(*u);
        if (std::optional<Value> u = QV_TRY(typing::type_union(a, b))) return std::move(*u);
    }
    return fail(types::binary_type_error(arith_op(op), a, b, inplace));
}

// The builtin operator on `x` and `y`, the operands `a` and `b` with their bodies in place:
// the TypeError refusing their types names the operands' own classes, as CPython's does
// ("unsupported operand type(s) for +: 'F' and 'str'").
Result<Value> body_arith(Operator op, const Value& a, const Value& b, const Value& x,
                         const Value& y, bool inplace) {
    Result<Value> r = inplace ? inplace_op(op, x, y) : binary_op(op, x, y);
    if (r || !r.error().is_exception()) return r;
    const types::ArithOp code = arith_op(op);
    if (!is_same_exception(r.error(), types::binary_type_error(code, x, y, inplace))) return r;
    return fail(
        types::binary_type_error(code, x, y, inplace, value::type_name(a), value::type_name(b)));
}

// The count of a sequence `sequence` repeated by `operand`, an instance whose value `count` is
// no int (a list's, a float's): its class's own __index__, as CPython's repeat reads any count
// that has one.
Result<void> index_count(const Value& sequence, const Value& operand, Value& count) {
    if (!types::detail::repeats(sequence.kind()) || types::detail::is_int_like(count) ||
        !operand.is(Kind::Instance) || !find_dunder(operand, SYM___index__))
        return {};
    if (std::optional<Value> index = QV_TRY(repeat_index(operand))) count = std::move(*index);
    return {};
}

} // namespace

namespace {

// a's `forward` method, then b's `reflected` one, with the subclass-first rule;
// NotImplemented when neither answers. Each method is looked up when it is to be called, as
// CPython's slots do: the one called before may have changed the classes.
Result<Value> dunder_pair(Dunder forward, Dunder reflected, const Value& a, const Value& b) {
    value::ClassObject* ca = dunder_class(a);
    value::ClassObject* cb = dunder_class(b);
    const bool offer_right = cb && cb != ca;
    if (offer_right && ca && is_proper_subclass(*cb, *ca)) {
        const Value* right = class_dunder(*cb, reflected);
        const Value* inherited = right ? class_dunder(*ca, reflected) : nullptr;
        if (right && (!inherited || !inherited->same_payload(*right))) {
            Value r = QV_TRY(call_dunder_entry(*right, b, a));
            if (!r.is(Kind::NotImplemented)) return r;
            if (const Value* left = value_dunder(a, forward)) return call_dunder_entry(*left, a, b);
            return Value::not_implemented();
        }
    }
    if (ca) {
        if (const Value* left = class_dunder(*ca, forward)) {
            Value r = QV_TRY(call_dunder_entry(*left, a, b));
            if (!r.is(Kind::NotImplemented)) return r;
        }
    }
    if (!offer_right) return Value::not_implemented();
    const Value* right = value_dunder(b, reflected);
    return right ? call_dunder_entry(*right, b, a) : Value::not_implemented();
}

// Whether `b`'s class derives from the type of `a` and has a reflected `op` of its own, not the one
// `a`'s class has: CPython asks it before the slot of `a`'s type.
bool reflects_first(Operator op, const Value& a, const Value& b) {
    value::ClassObject* cb = b.is(Kind::Instance) ? dunder_class(b) : nullptr;
    const Dunder reflected = Dunder(value::DUNDER_REFLECTED + static_cast<int>(op));
    const Value* right = cb ? class_dunder(*cb, reflected) : nullptr;
    if (!right) return false;
    value::ClassObject* ca = dunder_class(a);
    if (!ca) {
        const Value* body = classes::builtin_body(b);
        return body && body->kind() == a.kind();
    }
    if (ca == cb || !is_proper_subclass(*cb, *ca)) return false;
    const Value* inherited = class_dunder(*ca, reflected);
    return !inherited || !inherited->same_payload(*right);
}

} // namespace

// A date or datetime moved by a timedelta keeps the class of the operand deriving from it:
// the result is made by calling that class with its fields, as CPython does.
Result<Value> keep_temporal_class(const Value& a, const Value& b, Value result) {
    if (!result.is(Kind::Date) && !result.is(Kind::DateTime)) return result;
    const Value* from = nullptr;
    for (const Value* v : {&a, &b}) {
        const Value* body = classes::builtin_body(*v);
        if (body && body->kind() == result.kind()) from = v;
    }
    if (!from) return result;
    return classes::call_class_with_fields(from->as<value::InstanceObject>()->cls, result);
}

namespace {

// `a % b` for `a` a str, bytes or bytearray or an instance whose body `text` is one: a str
// template with no conversion is given back as it is, the instance itself.
Result<Value> percent_of(const Value& a, const Value& text, const Value& b) {
    Value formatted = QV_TRY(format::percent_format(text, b));
    if (a.is(Kind::Instance) && text.is(Kind::String) &&
        classes::unchanged_template(value::str_view(text), "%"))
        return a;
    return formatted;
}

} // namespace

Result<Value> user_binary_op(Operator op, const Value& a, const Value& b, bool inplace) {
    // A str, bytes or bytearray formats (a subclass's too, unless it defines __mod__) and a keys
    // or items view meets any iterable before the other operand's reflected method is asked:
    // CPython tries these slots of the left operand's type first, unless the other operand's
    // class derives from that type and reflects the operator itself.
    if (const Value& text = classes::without_body(a);
        op == Operator::Mod &&
        (text.is(Kind::String) || text.is(Kind::Bytes) || text.is(Kind::ByteArray)) &&
        !value_dunder(a, Dunder(value::DUNDER_BINARY + static_cast<int>(op))) &&
        !reflects_first(op, a, b))
        return percent_of(a, text, b);
    if (a.is(Kind::DictView))
        if (std::optional<Value> view = QV_TRY(builtins::view_set_op(op, a, b)))
            return std::move(*view);
    Value r;
    // Two instances of one class: only the forward method is offered.
    if (a.is(Kind::Instance) && b.is(Kind::Instance) &&
        a.as<value::InstanceObject>()->cls.same_payload(b.as<value::InstanceObject>()->cls)) {
        value::ClassObject& c = *a.as<value::InstanceObject>()->cls.as<value::ClassObject>();
        const Value* m = class_dunder(c, Dunder(value::DUNDER_BINARY + static_cast<int>(op)));
        r = m ? QV_TRY(call_dunder_entry(*m, a, b)) : Value::not_implemented();
    } else {
        r = QV_TRY(binary_dunders(op, a, b));
    }
    if (!r.is(Kind::NotImplemented)) return r;
    if (!inplace)
        if (std::optional<Value> u = QV_TRY(dict_family_binary(op, a, b))) return std::move(*u);
    if (Value x, y; classes::body_operands(a, b, x, y)) {
        // printf-style formatting reads its arguments as they are.
        if (op == Operator::Mod &&
            (x.is(Kind::String) || x.is(Kind::Bytes) || x.is(Kind::ByteArray)))
            return percent_of(a, x, b);
        // The left operand repeats when it is a sequence, else the right one.
        if (op == Operator::Mult && types::detail::repeats(x.kind()))
            QV_TRY(index_count(x, b, y));
        else if (op == Operator::Mult)
            QV_TRY(index_count(y, a, x));
        const value::ZoneReceiver receive_a(x, a);
        const value::ZoneReceiver receive_b(y, b);
        Value result = QV_TRY(body_arith(op, a, b, x, y, inplace));
        if (op == Operator::Add || op == Operator::Sub)
            result = QV_TRY(keep_temporal_class(a, b, result));
        if (!inplace && (op == Operator::Add || op == Operator::Mult))
            return classes::keep_deque_class(op, a, b, x, y, std::move(result));
        if (!inplace && op == Operator::BitOr)
            return classes::keep_chain_class(a, b, std::move(result));
        return result;
    }
    // A keys or items view meets any iterable, an instance's too, when its methods decline.
    if (std::optional<Value> view = QV_TRY(builtins::view_set_op(op, a, b)))
        return std::move(*view);
    return builtin_fallback(op, a, b, inplace);
}

Result<Value> binary_dunders(Operator op, const Value& a, const Value& b) {
    const auto index = static_cast<std::uint8_t>(op);
    return dunder_pair(Dunder(value::DUNDER_BINARY + index),
                       Dunder(value::DUNDER_REFLECTED + index), a, b);
}

Result<Value> user_pow_mod(const Value& a, const Value& b, const Value& m) {
    if (std::optional<Value> method = find_dunder(a, SYM___pow__)) {
        const Value args[] = {b, m};
        Value r = QV_TRY(call_dunder(*method, a, args));
        if (!r.is(Kind::NotImplemented)) return r;
    }
    if (Value x, y; classes::body_operands(a, b, x, y) || classes::builtin_body(m)) {
        x = classes::without_body(a);
        y = classes::without_body(b);
        const Value args[] = {x, y, classes::without_body(m)};
        if (!x.is(Kind::Instance) && !y.is(Kind::Instance) && !args[2].is(Kind::Instance))
            return functions::call_builtin(functions::builtin_value("pow"), Args{args, {}});
    }
    return types::pow_mod_unsupported(value::type_name(a), value::type_name(b),
                                      value::type_name(m));
}

namespace {

EvalError divmod_unsupported(const Value& a, const Value& b) {
    return value::raise_new(Exc::TypeError,
                            fill("unsupported operand type(s) for divmod(): '{}' and '{}'",
                                 value::type_name(a), value::type_name(b)));
}

} // namespace

Result<Value> user_divmod(const Value& a, const Value& b) {
    Value r = QV_TRY(dunder_pair(value::DUNDER_DIVMOD, value::DUNDER_RDIVMOD, a, b));
    if (!r.is(Kind::NotImplemented)) return r;
    if (Value x, y; classes::body_operands(a, b, x, y)) {
        const Value args[] = {x, y};
        Result<Value> q =
            functions::call_builtin(functions::builtin_value("divmod"), Args{args, {}});
        if (q || !is_same_exception(q.error(), divmod_unsupported(x, y))) return q;
    }
    return fail(divmod_unsupported(a, b));
}

namespace {

// Whether a subclass's in-place `op` takes a value of any class before the operator looks for
// the other's reflected method: CPython's heap types take the in-place slot of the builtin type
// (a sequence's concatenation, a dict's update, a Counter's methods).
bool is_dict_family(Kind body) {
    switch (body) {
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter: return true;
    default: return false;
    }
}

bool takes_any_operand(Operator op, Kind body) {
    switch (body) {
    case Kind::List:
    case Kind::Deque:
    case Kind::Array: return op == Operator::Add;
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict: return op == Operator::BitOr;
    case Kind::Counter:
        return op == Operator::Add || op == Operator::Sub || op == Operator::BitOr ||
               op == Operator::BitAnd;
    default: return false;
    }
}

} // namespace

Result<std::optional<Value>> user_inplace_op(Operator op, const Value& a, const Value& b) {
    const Value* m = value_dunder(a, Dunder(value::DUNDER_INPLACE + static_cast<std::uint8_t>(op)));
    if (!m) {
        // A mutable body changes in place (`xs += [1]` keeps xs the instance).
        const Value* body = classes::builtin_body(a);
        if (!body || !body->is_object()) return std::nullopt;
        if (classes::without_body(b).is(Kind::Instance) && !takes_any_operand(op, body->kind())) {
            // CPython gives a subclass of a sequence the sequence's in-place concatenation, which
            // names the subclass when it refuses.
            if (op == Operator::Add && body->is(Kind::ByteArray))
                return value::raise_error(
                    Exc::TypeError,
                    fill("can't concat {} to {}", value::type_name(b), value::type_name(a)));
            return std::nullopt;
        }
        if (std::optional<Value> r = QV_TRY(classes::own_inplace(a, op, b))) return r;
        // The dict kinds read the other operand as their update and items() read it, its own
        // methods too.
        const bool whole = is_dict_family(body->kind());
        std::optional<Value> r =
            QV_TRY(builtins::builtin_inplace_op(op, *body, whole ? b : classes::without_body(b)));
        if (r && r->same_payload(*body)) return a;
        return r;
    }
    Value r = QV_TRY(call_dunder_entry(*m, a, b));
    if (r.is(Kind::NotImplemented)) return std::nullopt;
    return r;
}

Result<Value> user_unary_op(ast::UnaryOpKind op, const Value& v) {
    const Dunder slot = op == ast::UnaryOpKind::Invert ? value::DUNDER_INVERT
                        : op == ast::UnaryOpKind::UAdd ? value::DUNDER_POS
                                                       : value::DUNDER_NEG;
    if (const Value* m = value_dunder(v, slot)) return call_dunder_entry(*m, v);
    const types::UnaryOp u = op == ast::UnaryOpKind::Invert ? types::UnaryOp::Invert
                             : op == ast::UnaryOpKind::UAdd ? types::UnaryOp::Pos
                                                            : types::UnaryOp::Neg;
    if (const Value* body = classes::builtin_body(v)) {
        // The refusal of the body's type names the instance's class.
        Result<Value> r = unary_op(op, *body);
        if (r || !is_same_exception(r.error(), types::unary_type_error(u, *body))) return r;
        return fail(types::unary_type_error(u, value::type_name(v)));
    }
    return fail(types::unary_type_error(u, v));
}

} // namespace quorvane::eval::protocol
