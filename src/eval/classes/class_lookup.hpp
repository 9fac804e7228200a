// Lookups along the method resolution order of user classes and the binding of what they find
// to a receiver: what attribute reads, special methods of operators and builtins, and super()
// share.
#pragma once

#include <cstddef>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::classes {

// The user class of a value: the class of an instance, of an exception of a user exception
// class or of an enum member, and the metaclass of a class that has one; None otherwise.
Value user_type_of(const Value& v);

// The namespace entry `name` of the first class of the MRO of `cls` (a Class) that holds it,
// searching from position `from` (0 is the class itself); null when none does. `owner`, when
// given, receives the class holding the entry.
const Value* lookup_in_mro(const Value& cls, Symbol name, std::size_t from = 0,
                           Value* owner = nullptr);

// The special methods whose presence along an MRO is kept as a flag of the class.
enum SpecialFlag : std::uint32_t {
    SPECIAL_EQ = 1u << 0,
    SPECIAL_NE = 1u << 1,
};

// The flags of the special methods that some class of the MRO of `cls` (a Class) defines,
// worked out once per version of the class.
std::uint32_t special_flags(const Value& cls);

// True for an entry that takes precedence over the instance's own attributes: a property, or
// an instance of a class defining __set__ or __delete__.
bool is_data_descriptor(const Value& entry);

// True when the user class `cls` is `base` or has it on its MRO.
bool is_subclass_of(const Value& cls, const Value& base);

// A namespace entry read through `instance` (None when read on the class itself) whose type is
// `owner`: functions bind to the instance, properties run their getter, staticmethod and
// classmethod unwrap, user descriptors run __get__; anything else is the entry itself.
Result<Value> bind_entry(const Value& entry, const Value& instance, const Value& owner,
                         Symbol name);

// The special method `name` as CPython finds it: on the user class of `v`, never among the
// value's own attributes; null when no user class defines it.
const Value* find_special(const Value& v, Symbol name);
// Calls a special method entry of the type of `v` with `v` as receiver.
Result<Value> call_special(const Value& v, const Value& entry, Symbol name, const Args& args);

// `callee(first, *args, **kwargs)`.
Result<Value> call_with_first(const Value& callee, const Value& first, const Args& args);

// __isabstractmethod__ of a class entry: a function marked by abc.abstractmethod, or a
// property or method wrapper holding one.
bool is_abstract(const Value& entry);
// Whether a user class's metaclass is abc.ABCMeta or derives from it: such a class has
// __abstractmethods__ (empty when nothing is left abstract) and its abstract methods block
// instantiation.
bool made_by_abcmeta(const Value& cls);

// True when `e` is an AttributeError (raised, or a host-facing error of that kind).
bool is_attribute_error(const EvalError& e);

} // namespace quorvane::eval::classes
