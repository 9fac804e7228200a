// text/: Unicode and identifier properties, the str and repr forms of values, message
// templates and strftime. It may include objects/, numeric/ and runtime/ headers, never eval/.
//
// The str and repr text of every value, and the type names of the kinds. Text forms follow
// CPython's; no real address shows anywhere: a default repr shows the object's id instead.
// Writing may run user __repr__/__str__ (through the evaluator's hooks), so it returns Result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "text/slot_wrappers.hpp"

namespace quorvane::value {

struct BoundMethodObject;

Result<void> write_repr(std::string& out, const Value& v);
Result<void> write_str(std::string& out, const Value& v);
Result<std::string> repr(const Value& v);
Result<std::string> str(const Value& v);
// The repr of the value's builtin type, never a user __repr__: object.__repr__ for instances,
// BaseException.__repr__ for exceptions.
Result<std::string> plain_repr(const Value& v);

// A class's name as CPython's refusals of the class itself show it ("type 'X' is not
// subscriptable"): the name of its C type with the module, a Python class's without; none for
// a value that is no class.
std::optional<std::string> class_refusal_name(const Value& v);
// Whether typing's name `bare` ("ClassVar") is one of its special forms, instances of
// typing._SpecialForm.
bool is_special_form(std::string_view bare);
// Whether the library class named `dotted` ("collections.Counter") is one CPython writes in
// Python, whose type name has no module.
bool is_python_class(std::string_view dotted);
// The type's name as CPython's messages show it ("int", "collections.deque", "datetime.date";
// the class name for instances, exceptions and enum members). Valid while `v` lives.
std::string_view type_name(const Value& v);
// type_name, except that a type, class or module gives its own name.
std::string_view python_type_name(const Value& v);
// The `__name__` of the value's type: type_name without its module ("datetime" for a
// datetime.datetime), as messages written in Python name it.
std::string_view short_type_name(const Value& v);
// Whether a builtin type's method `method` is a class method (fromkeys, fromhex, from_bytes,
// __class_getitem__, type's __prepare__, float's __getformat__) or static method (maketrans,
// __new__): a builtin function bound to its type, not a method descriptor.
bool is_type_bound_method(std::string_view method);
// The 26 builtin names that are types (int, str, list, ..., staticmethod).
bool is_builtin_type_name(std::string_view name);

// The text of a Decimal: coefficient × 10^-scale, or its special kind (a NaN's coefficient is
// its payload); the exponent's letter is 'E' with `capitals`, else 'e'.
void write_decimal(std::string& out, const Value& coefficient, std::int64_t scale, DecimalKind kind,
                   bool capitals = true);

} // namespace quorvane::value
