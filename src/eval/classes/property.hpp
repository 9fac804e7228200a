// Properties: property objects and instances of classes deriving from property, whose body is
// a property object. Both act as data descriptors through their accessors; a class deriving
// from property may override __get__, __set__ or __delete__, and its getter(), setter() and
// deleter() build values of that class, as CPython's property_copy calls type(self).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::value {
struct PropertyObject;
}

namespace quorvane::eval::classes {

// The property a class entry acts as: a property object, or the body of an instance of a
// class deriving from property; null for method wrappers, cached_property and other values.
value::PropertyObject* property_of(const Value& entry);
// The same for an instance of a class deriving from property only.
value::PropertyObject* property_body(const Value& entry);

// property.__init__(receiver, fget=None, fset=None, fdel=None, doc=None): sets the accessors.
// Without a doc the getter's __doc__ is taken; an instance of a class deriving from property
// keeps it as its own __doc__ attribute, since the class's __doc__ would hide the property's.
Result<void> init_property(const Value& receiver, const Args& args);
// staticmethod.__init__(callable) and classmethod.__init__(callable) on `wrapper`, a plain
// one or the body of an instance of a class deriving from either: it wraps `callable` now.
Result<void> init_method_wrapper(const Value& wrapper, const Args& args);
// The staticmethod or classmethod that the body of an instance of a class deriving from either
// is; null for every other value.
const value::PropertyObject* method_wrapper_body(const Value& entry);

// p.getter(f), p.setter(f), p.deleter(f): a copy of `prop` with that accessor, made by calling
// the class of `prop` with the four fields.
Result<Value> property_copy(const Value& prop, std::string_view method, const Args& args);
// p.__get__(obj, type=None), p.__set__(obj, value) and p.__delete__(obj) called explicitly.
Result<Value> property_slot(const Value& prop, std::string_view method, const Args& args);
bool is_property_slot(std::string_view method);
// The arguments of a descriptor's __get__(obj, type=None), __set__(obj, value) or
// __delete__(obj) called by name (`method`), checked as CPython's slot wrappers check them:
// TypeError "__get__(None, None) is invalid". True for a __get__ without an instance, which
// gives the descriptor itself.
Result<bool> descriptor_slot_arguments(std::string_view method, const Args& args);
// The callable whose names (__name__, __qualname__, __doc__, __module__, __annotations__) a
// wrapper shows: down a chain of staticmethods, classmethods and lru_cache wrappers in a loop, as
// CPython's copy them from what they wrap when they are made.
const Value& named_callable(const Value& wrapper);
// A classmethod's callable bound to the class `owner` under `name` (without one, the
// callable's own); a descriptor (a property, staticmethod, classmethod or user descriptor) is
// asked in turn through its __get__ with the class as both instance and owner, as CPython 3.11
// chains them.
Result<Value> classmethod_bind(const Value& callable, const Value& owner,
                               std::optional<std::string> name);
// f.__get__(obj, type=None) of a function or lambda: the function itself without an instance,
// else the function bound to it.
Result<Value> function_descriptor_get(const Value& function, const Args& args);
// The methods above by name, and a call of one on `prop` (staticmethod's and classmethod's
// __get__ among them).
bool is_property_method(std::string_view method);
Result<Value> call_property_method(const Value& prop, std::string_view method, const Args& args);

} // namespace quorvane::eval::classes
