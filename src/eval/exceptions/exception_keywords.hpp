// The keyword arguments of the builtin exception classes: ImportError and its subclasses take
// name and path, NameError name, AttributeError name and obj; each becomes an attribute, None
// when not given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "objects/exception_kind.hpp"

namespace quorvane::eval::exceptions {

// Calling the builtin exception class `type` with `args`. TypeError "{}() takes no keyword
// arguments" for a class without keywords, "'{}' is an invalid keyword argument for {}()" for
// a keyword the class does not take.
Result<Value> construct_builtin_exception(const Value& type, const Args& args);

// The builtin __init__'s part of the keywords for an exception made by a subclass: the same
// checks, naming the exception's class, then the attributes.
Result<void> init_exception_keywords(const Value& exception, std::span<const Kwarg> keywords);

// The ImportError of kind `kind` (or a subclass) that a failed import raises: `message`, with
// the module it looked in as `name`, as CPython's import sets it.
EvalError import_failure(Exc kind, std::string message, std::string_view module);

// The value of a keyword attribute that the construction did not set (None), or nothing when
// `name` is no keyword attribute of the exception's class.
std::optional<Value> unset_keyword_attribute(const Value& exception, Symbol name);

} // namespace quorvane::eval::exceptions
