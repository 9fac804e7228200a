// OSError and its subclasses: the fields errno, strerror, filename and filename2 taken from
// the arguments, and the subclass that an errno picks when OSError itself is called.
#pragma once

#include <span>

#include "objects/error.hpp"

namespace quorvane::eval::exceptions {

// True for OSError, its builtin subclasses and user classes deriving from them.
bool is_os_error_class(const Value& type);
// True when OSError's __new__ and __init__ make the exceptions of `type`: not for a user class
// whose first builtin exception base is another class (class E(ValueError, OSError)).
bool made_by_os_error(const Value& type);

// An exception of the OSError class `type` made from `args`, as CPython's OSError.__new__:
// two to five arguments set errno and strerror (and filename, filename2 when given and not
// None, which then leave args as (errno, strerror)); OSError called with an int errno gives
// the subclass CPython maps that errno to (2: FileNotFoundError, ...).
Result<Value> construct_os_error(const Value& type, std::span<const Value> args);

// Sets the fields of an existing OSError from `args` again, as OSError.__init__ does.
Result<void> init_os_error(const Value& exception, std::span<const Value> args);

} // namespace quorvane::eval::exceptions
