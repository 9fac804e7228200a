// The slot wrappers of the builtin types: the special methods CPython reaches through a type's
// slots, which builtin type along a type's bases defines each of them, and the identity of a
// slot read from a class (`C.__init__ is object.__init__`).
#pragma once

#include <optional>
#include <string_view>

#include "objects/value.hpp"

namespace quorvane::value {

struct BoundMethodObject;

// Whether `method` of the builtin type named `type` is a slot wrapper (`int.__add__`), which
// read through a value is a method-wrapper; its other methods are method descriptors.
bool is_slot_method(std::string_view type, std::string_view method);
// The methods object and BaseException give every instance as slot wrappers, which read
// through an instance are method wrappers.
bool is_object_slot(std::string_view method);
// The builtin type that defines the method `method` a value of the builtin type `type` has,
// found along the type's bases as CPython's types inherit their slots: object for the __init__
// of the types that make their values in __new__ (int, str, tuple, ...) and for the __str__ of
// all but str, bytes, bytearray and Decimal; int for what bool does not define itself; `type`
// for every other method.
std::string_view defining_type(std::string_view type, std::string_view method);
// The type defining the method descriptor of object or BaseException that `m`, read from a
// type, is (`object.__format__`, `ValueError.add_note`); none for any other method.
std::optional<std::string_view> method_descriptor_owner(const BoundMethodObject& m);
// The builtin type whose slot wrapper, unbound, a slot method read from a class is ("type" for
// `type.__call__`, "object" for `C.__init__` and `object.__repr__`, "int" for
// `int.__getattribute__`); none for any other method.
std::optional<std::string_view> slot_owner_of_class(const BoundMethodObject& m);

// What makes a builtin type's slot (or its __new__) one object: the type defining it and its
// name. A read of `int.__str__`, `object.__str__` and `C.__str__` gives the same identity.
struct SlotIdentity {
    std::string_view owner;
    std::string_view method;
    bool operator==(const SlotIdentity&) const = default;
};
// The identity of a builtin type's method read from a class (BuiltinTypeMethod, or a slot
// wrapper or __new__ read from object, type, an exception class or a user class); none for
// any other value, a method bound to a value included.
std::optional<SlotIdentity> slot_identity(const Value& v);

} // namespace quorvane::value
