// Finding and calling the dunder methods of instances, and the value model's hooks that let
// containers, dict keys, sorting and formatting reach them.
#include "eval/protocol/protocol.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"

#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/format/format.hpp"
#include "eval/format/mini_language.hpp"
#include "eval/functions/call.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "objects/value_key.hpp"
#include "runtime/interpreter_error.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

using value::ClassObject;

namespace {

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

} // namespace

// Plain instances answer false here, so callers that want them too test Kind::Instance separately,
// as find_dunder does. An exception counts only when its type is a user class, and a class only
// when it has a metaclass.
bool has_user_methods(const Value& v) {
    return v.is(Kind::EnumMember) ||
           (v.is(Kind::Exception) && value::exception_object(v)->type.is(Kind::Class)) ||
           (v.is(Kind::Class) && !v.as<value::ClassObject>()->metaclass.is_none());
}

std::optional<Value> find_dunder(const Value& v, Symbol name) {
    if (!v.is(Kind::Instance) && !has_user_methods(v)) return std::nullopt;
    // The lookup gives a pointer into the class; returning a copy keeps the method usable even if
    // the class loses or replaces the entry while the method runs.
    if (const Value* m = classes::lookup_in_mro(classes::user_type_of(v), name)) return *m;
    return std::nullopt;
}

Result<Value> call_dunder(const Value& method, const Value& self, std::span<const Value> args) {
    // Only plain functions and lambdas get `self` put in front of the arguments here. Whatever
    // else a class holds under a dunder name goes to call_special, which receives `self`
    // separately.
    if (!method.is(Kind::Function) && !method.is(Kind::Lambda))
        return classes::call_special(self, Value(method), Symbol{}, Args{args, {}});
    return classes::call_with_first(Value(method), self, Args{args, {}});
}

Result<Value> call_dunder0(const Value& method, const Value& self) {
    return call_dunder_entry(method, self);
}

Result<Value> call_dunder1(const Value& method, const Value& self, const Value& arg) {
    return call_dunder_entry(method, self, arg);
}

// Three outcomes stay apart: an error from the method, nothing when no method was found, and the
// value the method returned.
Result<std::optional<Value>> call_unary_dunder(const Value& self, Symbol name) {
    std::optional<Value> m = find_dunder(self, name);
    if (!m) return std::nullopt;
    return QV_TRY(call_dunder(*m, self, {}));
}

bool is_raised(const EvalError& e, Exc type) {
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return false;
    const value::ExceptionObject& x = *value::exception_object(e.value());
    // A user exception keeps its class object as its type and a builtin one an exception kind, so
    // each needs its own subclass test. A type that maps to no kind matches nothing.
    if (x.type.is(Kind::Class)) return exceptions::class_derives_exception(class_of(x.type), type);
    const std::optional<Exc> kind = exc_of(x.type);
    return kind && exc_derives(*kind, type);
}

bool is_type_error(const EvalError& e) {
    // An error reported by the value model carries a kind and no exception value, so is_raised
    // alone would answer false for it.
    if (e.is_error()) return e.interpreter_error().kind == error::ErrorKind::TypeError;
    return is_raised(e, Exc::TypeError);
}

// Stricter than is_raised: the types must be equal, so a subclass with the same text doesn't
// match, nor does a user exception class. `expected` must hold an exception, since its value is
// read without a test. If either message can't be built, the answer is false.
bool is_same_exception(const EvalError& e, const EvalError& expected) {
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return false;
    const value::ExceptionObject& x = *value::exception_object(e.value());
    const value::ExceptionObject& y = *value::exception_object(expected.value());
    if (!x.type.is(Kind::ExceptionType) || exc_of(x.type) != exc_of(y.type)) return false;
    const Result<std::string> tx = value::exception_message(e.value());
    const Result<std::string> ty = value::exception_message(expected.value());
    return tx && ty && *tx == *ty;
}

bool not_iterable_type(const Value& v, const EvalError& e) {
    // A TypeError raised inside an existing __iter__ or __getitem__ must not be retold as "not
    // iterable", so the type must lack both methods. For builtin values find_dunder finds nothing,
    // and the TypeError alone decides.
    return is_raised(e, Exc::TypeError) && !find_dunder(v, SYM___iter__) &&
           !find_dunder(v, SYM___getitem__);
}

namespace {

// Equality of containers' elements and dict keys: the full == of the operator layer,
// reduced by the truth protocol.
Result<std::optional<bool>> hook_eq(const Value& a, const Value& b) {
    // Neither side is an instance, but one may be an enum member, a user exception or a class with
    // a metaclass. If their methods decline, nothing is returned and the caller is left to decide;
    // user_compare would settle on identity instead.
    if (!a.is(Kind::Instance) && !b.is(Kind::Instance)) {
        Value r = QV_TRY(compare_dunders(types::CompareOp::Eq, a, b));
        if (r.is(Kind::NotImplemented)) return std::nullopt;
        // A user __eq__ may return any object, and taking its truth can itself raise.
        return QV_TRY(truthy(r));
    }
    const Value r = QV_TRY(user_compare(types::CompareOp::Eq, a, b));
    return QV_TRY(truthy(r));
}

// hash(instance): __hash__ reduced as CPython reduces an int (-1 becomes -2); nothing for an
// instance hashed by identity (or an enum member or exception hashed as builtin ones are).
Result<std::optional<std::int64_t>> hook_hash(const Value& v) {
    ClassObject* c = dunder_class(v);
    if (!c) return std::nullopt;
    const Value* m = class_dunder(*c, value::DUNDER_HASH);
    // UNHASHABLE is a marker recognised by its address, not a method. It is non-null, so this test
    // must come before the call below.
    if (m == &UNHASHABLE)
        return value::raise_error(Exc::TypeError,
                                  fill("unhashable type: '{}'", value::type_name(v)));
    if (!m) {
        // Without a __hash__ of its own, an instance built on a builtin type hashes as that
        // builtin value.
        if (classes::builtin_body(v)) return QV_TRY(classes::body_hash(v));
        return std::nullopt;
    }
    const Value r = QV_TRY(call_dunder0(*m, v));
    if (!r.is(Kind::Int) && !r.is(Kind::BigInt) && !r.is(Kind::Bool))
        return value::raise_error(Exc::TypeError, "__hash__ method should return an integer");
    // An int that fits a machine word is the hash itself, as CPython takes it; a larger one is
    // reduced as hash() of it is.
    const std::int64_t h = r.is(Kind::Int) ? r.int_value() : QV_TRY(value::hash_value(r));
    return h == -1 ? -2 : h;
}

// Enum members and user exceptions without the method order as their builtin values do.
Result<Value> hook_order_result(types::CompareOp op, const Value& a, const Value& b) {
    // An instance on either side goes to user_compare, which raises its own TypeError when nothing
    // answers. The steps below serve the other kinds.
    if (a.is(Kind::Instance) || b.is(Kind::Instance)) return user_compare(op, a, b);
    Value r = QV_TRY(compare_dunders(op, a, b));
    // The builtin comparison runs only after the methods decline. For an enum member without
    // __lt__, `a < b` gets NotImplemented from compare_dunders, then tries types::compare, and
    // only a second NotImplemented becomes the TypeError.
    if (r.is(Kind::NotImplemented)) r = QV_TRY(types::compare(op, a, b));
    if (r.is(Kind::NotImplemented)) return fail(types::compare_type_error(op, a, b));
    return r;
}

// The yes-or-no form of hook_order_result, for callers that need no result object; errors from the
// comparison and from the truth test both pass through.
Result<bool> hook_order(types::CompareOp op, const Value& a, const Value& b) {
    return truthy(QV_TRY(hook_order_result(op, a, b)));
}

Result<std::optional<Value>> hook_format(const Value& v, std::string_view spec) {
    // A __format__ method comes first, then the formatting of the builtin body; with neither,
    // nothing is returned and the caller formats the value.
    const Value* m = value_dunder(v, value::DUNDER_FORMAT);
    if (!m) {
        if (!classes::builtin_body(v)) return std::nullopt;
        return QV_TRY(classes::body_format(v, spec));
    }
    const Value text = QV_TRY(value::make_str(spec));
    return QV_TRY(call_dunder1(*m, v, text));
}

} // namespace

bool class_hashable(const Value& cls) {
    // Compares addresses only. A class for which no __hash__ is found gives null, which differs
    // from the marker, so it counts as hashable, in step with hook_hash.
    return class_dunder(*cls.as<ClassObject>(), value::DUNDER_HASH) != &UNHASHABLE;
}

// The hooks belong to one interpreter state, so each state needs its own call before its
// containers, dict keys or sorting meet instances.
void install_protocol_hooks(state::InterpreterState& s) {
    s.hooks.user_eq = hook_eq;
    s.hooks.user_hash = hook_hash;
    s.hooks.user_order = hook_order;
    s.hooks.user_order_result = hook_order_result;
    s.hooks.user_truth = object_truthy;
    s.hooks.user_format = hook_format;
    s.hooks.user_index = user_index;
    s.hooks.user_float = user_float;
}

} // namespace quorvane::eval::protocol
