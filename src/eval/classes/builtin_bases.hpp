// Classes deriving from builtin types (list, dict, int, str, collections.deque, ...). Each
// instance of such a class carries the builtin value it extends, its body, beside its own
// attributes. Wherever the user classes of the instance's MRO define no method of their own,
// builtin operations on the instance act on the body, and the builtin type's methods reached
// through the instance run on the body, as CPython's inherited slots and methods do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct ClassObject;
}

namespace quorvane::eval::functions {
using MethodFn = Result<Value> (*)(const Value& receiver, const Args& args);
}

namespace quorvane::eval::classes {

// Records the builtin type that `base` stands for as the one `c` extends: its type name
// ("list", "OrderedDict") in `builtin_base`, its constructor in `body_type`. False when `base`
// is no such type. TypeError "type 'bool' is not an acceptable base type" for builtin types
// that cannot be extended; "multiple bases have instance lay-out conflict" when `c` already
// extends another one.
Result<bool> take_builtin_type(value::ClassObject& c, const Value& base);
// Records the builtin type extended by `base_class` (a user class) as extended by `c` too.
Result<void> inherit_builtin_type(value::ClassObject& c, const value::ClassObject& base_class);

// Whether `instance` extends OrderedDict or Counter in a class that overrides what their methods
// written in Python call: an OrderedDict's __setitem__; a Counter's __getitem__, __setitem__,
// __delitem__, get or items.
bool stores_through_own(const Value& instance);
// update(), a Counter's subtract() and the in-place operators' methods of such an instance, run
// through its own methods; nothing for other instances and methods.
Result<std::optional<Value>> own_store_call(const Value& instance, Symbol name, const Args& args);
// `instance op= other` for such an instance (`|=` for an OrderedDict; `|=`, `+=`, `-=`, `&=`
// for a Counter), as their methods written in Python run it; nothing for other operators.
Result<std::optional<Value>> own_inplace(const Value& instance, ast::Operator op,
                                         const Value& other);

// The body of an instance of such a class; null for every other value.
const Value* builtin_body(const Value& v);
// The body when it has items (lengths, iteration, membership, subscripts), null for number
// bodies; the body when it stores items by subscript (list, dict types, deque), else null.
const Value* container_body(const Value& v);
const Value* item_store_body(const Value& v);
// The value of a member of an enum that mixes in int, str or float (IntEnum, StrEnum, a class
// deriving from str and Enum, ...); `v` itself for any other member.
const Value& member_data(const Value& v);
// `v`'s body when it has one, a mixed enum member's value, else `v` itself: the value of the
// builtin type it is an instance of. In line, as most values a builtin is given are neither.
inline const Value& without_body(const Value& v) {
    if (!v.is(Kind::Instance)) [[likely]] {
        if (!v.is(Kind::EnumMember)) [[likely]]
            return v;
        return member_data(v);
    }
    const Value* body = builtin_body(v);
    return body ? *body : v;
}
// An instance of a class deriving from set or frozenset as its body, `v` itself otherwise: any
// set is read as a set, never through an __iter__ of its class.
inline const Value& as_plain_set(const Value& v) {
    const Value& plain = without_body(v);
    return plain.is(Kind::Set) || plain.is(Kind::Frozenset) ? plain : v;
}
// The operands of a builtin operation once no method of a user class answered: `a` and `b`
// with bodies in place of the instances that have them. False when neither has one, or when
// an operand is an instance without a body.
bool body_operands(const Value& a, const Value& b, Value& x, Value& y);

// object.__new__(cls) called directly for such a class: TypeError "object.__new__(L) is not
// safe, use list.__new__()", naming the class or builtin type whose __new__ makes its values.
Result<void> check_object_new(const Value& cls);
// object.__new__ for such a class: an instance whose body the type's constructor builds from
// the arguments (immutable types), or an empty one that __init__ fills (mutable types).
Result<Value> new_with_body(const Value& cls, const Args& args);
// The builtin type's __init__ on an instance's body or on a plain value of the type
// (`receiver`): list, set, deque and bytearray are emptied once the arguments are read and take
// the new items, dict-like types add them, a property takes its accessors. Immutable types take
// nothing here (`takes_init_arguments` is false for them).
Result<void> init_body(const Value& receiver, const Args& args);
bool takes_init_arguments(const Value& body);

// The builtin type's attribute `name` read through an instance with a body: a method bound to
// the instance, or the body's data attribute (`maxlen`, `real`, ...); nothing without one.
Result<std::optional<Value>> body_attribute(const Value& instance, Symbol name);
// instance.name(*args) for a builtin method of the instance's body.
Result<Value> call_body_method(const Value& instance, Symbol name, const Args& args);
// The method of the body's type that instance.name(...) runs on the body as it is: null for
// __dunder__ names, and for the methods that make a value of the instance's class (fromkeys,
// float.fromhex, copy of the collections types) or of a type call_body_method decides for.
functions::MethodFn direct_body_method(const Value& body, Symbol name);
// What such a method gave, as the instance's method gives it: an in-place operator hands back
// its receiver (`super().__iadd__(o)` is the instance); the methods of an immutable type make
// a value of the type itself, even one equal to the body.
Result<Value> body_method_result(const Value& instance, const Value& body, Value result);
// Whether formatting the str `text` leaves it as it is: it is not empty and holds none of the
// characters `marks` that begin its fields. CPython then gives back the template object itself,
// an instance of a str subclass too.
bool unchanged_template(std::string_view text, std::string_view marks);

// The builtin type's attribute `name` read through a class deriving from it: its unbound
// method (`L.append`), or a class method that builds an instance of the class
// (`call_class_builder`): fromkeys of dict types, fromhex of bytes and bytearray; nothing for
// other names.
Result<std::optional<Value>> class_builtin_attribute(const Value& cls, Symbol name);
bool is_class_builder(const Value& cls, std::string_view method);
Result<Value> call_class_builder(const Value& cls, std::string_view method, const Args& args);

// A date, datetime or time as a value of `cls`, a class deriving from its type: `cls` called
// with the value's fields and tzinfo= when set, as CPython 3.11's class methods and arithmetic
// make them (the fold is not passed on).
Result<Value> call_class_with_fields(const Value& cls, const Value& plain);

// The deque a builtin + or * of `a` and `b` (whose bodies are `x` and `y`) made, as a value of
// the class of the deque operand whose method runs, when that is an instance of a subclass:
// the instance's class called with it, the result extended or repeated in place, as CPython's
// deque does; `result` as it is for other operands.
Result<Value> keep_deque_class(ast::Operator op, const Value& a, const Value& b, const Value& x,
                               const Value& y, Value result);

// The ChainMap a builtin | made from an operand whose body is a ChainMap, as a value of that
// operand's class called with its maps (ChainMap's __or__ copies the instance, its __ror__
// calls self.__class__); `result` as it is for other operands.
Result<Value> keep_chain_class(const Value& a, const Value& b, Value result);

// instance[key] by the body; for a dict body, an absent key goes to the class's __missing__,
// and so does it for a defaultdict or Counter body when the class defines its own.
Result<Value> body_getitem(const Value& instance, const Value& key);
// The body's repr as CPython shows it for a subclass: the class's name in place of the type's
// for the types whose repr names it ("S({1})", "D(<class 'int'>, {})"), else the body's own.
Result<std::string> body_repr(const Value& instance);
// hash() by the body: TypeError "unhashable type: '{}'" for mutable types.
Result<std::int64_t> body_hash(const Value& instance);
// format(instance, spec) by the builtin type's __format__: str() of the instance for an empty
// spec, its body formatted otherwise, an unknown code named by the instance's class; the
// instance itself when its body is a str that its format text leaves as it is, as str.__format__
// gives back the value it formats.
Result<Value> body_format(const Value& instance, std::string_view spec);

} // namespace quorvane::eval::classes
