// __reduce__ and __reduce_ex__ of deques and ordered dicts, as CPython's give them to pickle
// and copy: the class, its arguments, the instance's own attributes and an iterator of the
// items.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// `self` is a deque or OrderedDict, or an instance of a class deriving from one (whose class
// and attributes the result carries). `ex` tells __reduce_ex__ (one protocol argument) from
// __reduce__.
Result<Value> reduce_collection(const Value& self, const Args& args, bool ex);

} // namespace quorvane::eval::functions
