/*
 * Answers the special methods that user classes leave undefined, working on the receiver's
 * identity, text or hash. call_base_method takes a method name and first hands the exception-only
 * names to general method dispatch. It then checks the argument count and picks the answer by
 * comparing names, passing inequality and formatting to the two local helpers. exception_class_str
 * is a separate entry for a `__str__` read from a builtin exception class, where the class named,
 * not just the receiver, decides the text. Errors travel back through QV_TRY.
 */
#include "eval/classes/base_methods.hpp"

#include <array>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/value_key.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

namespace {

constexpr std::array<std::string_view, 10> BASE_METHODS = {
    "__str__", "__repr__", "__eq__", "__ne__",   "__lt__",
    "__le__",  "__gt__",   "__ge__", "__hash__", "__format__"};

// object.__ne__: the type's __eq__ inverted, unless it is not implemented.
Result<Value> object_ne(const Value& self, const Value& other) {
    // Identity is the answer when no `__eq__` is found: the same object gives true here and so
    // False once inverted, while different objects become NotImplemented below.
    Value eq = Value::from_bool(self.same_payload(other));
    if (const Value* m = find_special(self, SYM___eq__)) {
        const Value arg[] = {other};
        eq = QV_TRY(call_special(self, Value(*m), SYM___eq__, Args{arg, {}}));
    } else if (!self.same_payload(other)) {
        eq = Value::not_implemented();
    }
    // NotImplemented must leave before the inversion, which would turn it into a plain bool and
    // hide that the comparison was declined.
    if (eq.is(Kind::NotImplemented)) return eq;
    return Value::from_bool(!QV_TRY(truthy(eq)));
}

Result<Value> object_format(const Value& self, const Value& spec) {
    if (!spec.is(Kind::String))
        return value::raise_error(Exc::TypeError, fill("__format__() argument must be str, not {}",
                                                       argument_type_name(spec)));
    if (!value::str_view(spec).empty())
        return value::raise_error(
            Exc::TypeError,
            fill("unsupported format string passed to {}.__format__", value::type_name(self)));
    return value::make_str(QV_TRY(value::str(self)));
}

} // namespace

bool is_base_method(std::string_view method) {
    for (std::string_view m : BASE_METHODS) {
        if (m == method) return true;
    }
    return false;
}

// `__setstate__` counts here too, so call_base_method sends it to method dispatch.
bool is_exception_base_method(std::string_view method) {
    return method == "with_traceback" || method == "add_note" || method == "__setstate__";
}

Result<Value> exception_class_str(const Value& type, const Value& self, const Args& args) {
    QV_TRY(check({"__str__", 0, 0, Wording::Slot}, args));
    // A class with a __str__ of its own applies it only to its exceptions; the others have
    // BaseException's.
    const std::optional<Exc> kind = exc_of(type);
    if (!kind) return value::make_str(QV_TRY(value::base_exception_str(self)));
    // An owner other than BaseException has a text of its own, so `self` must derive from that
    // owner, though not necessarily from `type` itself.
    if (const Exc owner = exc_method_owner(*kind, "__str__"); owner != Exc::BaseException) {
        const Value& own = value::exception_object(self)->type;
        const std::optional<Exc> self_kind =
            own.is(Kind::ExceptionType) ? exc_of(own) : std::nullopt;
        // A user class is judged by its bases and a builtin one by its kind; an exception whose
        // type yields no kind is refused.
        const bool applies =
            own.is(Kind::Class)
                ? exceptions::class_derives_exception(*own.as<value::ClassObject>(), owner)
                : self_kind && exc_derives(*self_kind, owner);
        if (!applies)
            return value::raise_error(
                Exc::TypeError,
                fill("descriptor '__str__' requires a '{}' object but received a '{}'",
                     exc_name(owner), value::type_name(self)));
        return value::make_str(QV_TRY(value::exception_message(self)));
    }
    return value::make_str(QV_TRY(value::base_exception_str(self)));
}

Result<Value> call_base_method(const Value& self, std::string_view method, const Args& args) {
    const bool exception = self.is(Kind::Exception);
    // This must precede the arity check: `add_note` with one argument would pass as a slot and end
    // at the final NotImplemented.
    if (is_exception_base_method(method)) {
        const Symbol name = state::current().symbols.intern(method);
        return functions::call_method(self, name, args);
    }
    // The bool becomes the exact argument count without self: 0 for `__hash__`, 1 for `__eq__`.
    const int arity = method != "__str__" && method != "__repr__" && method != "__hash__";
    // object.__format__ is a method of its own; the others are slot wrappers.
    if (method == "__format__")
        QV_TRY(check({"object.__format__", 1, 1, Wording::Exact}, args));
    else
        QV_TRY(check({method, arity, arity, Wording::Slot}, args));
    if (method == "__str__") {
        // BaseException.__str__ shows the arguments; object.__str__ is the type's repr.
        if (exception) return value::make_str(QV_TRY(value::exception_message(self)));
        return value::make_str(QV_TRY(value::repr(self)));
    }
    if (method == "__repr__") return value::make_str(QV_TRY(value::plain_repr(self)));
    if (method == "__hash__") return Value::from_int(value::identity_hash(self));
    // The names taking no argument have returned by now, and the check above left exactly one
    // positional argument to read.
    const Value& other = args.positional[0];
    if (method == "__eq__")
        return self.same_payload(other) ? Value::from_bool(true) : Value::not_implemented();
    if (method == "__ne__") return object_ne(self, other);
    if (method == "__format__") return object_format(self, other);
    // The four orderings end here, as object defines no order; so would a name outside the base
    // methods if given one argument.
    return Value::not_implemented();
}

} // namespace quorvane::eval::classes
