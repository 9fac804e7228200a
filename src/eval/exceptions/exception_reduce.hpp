// BaseException.__reduce__ and the forms ImportError and OSError give it: what pickling and
// copying rebuild an exception from.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::exceptions {

// (type, args) or (type, args, state): the state holds the attributes the program set, the
// name and path of an ImportError; an OSError's filenames join its arguments.
Result<Value> exception_reduce(const Value& exception, const Args& args);

} // namespace quorvane::eval::exceptions
