// decimal's contexts: Context, getcontext, setcontext and localcontext, and the with-statement
// protocol of the managers localcontext makes.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::decimal {

// The class decimal.Context, made once per interpreter on first use.
Result<Value> decimal_context_class();
// An instance of decimal.Context or of a class deriving from it.
bool is_decimal_context(const Value& v);
Result<Value> decimal_getcontext(const Args& args);
Result<Value> decimal_setcontext(const Args& args);
Result<Value> decimal_localcontext(const Args& args);
// _context_args(kind, name, *args, **kwargs): the C module's checks of the arguments of the
// Context method `name`, which takes "none", "one", "two" or "three" operands, or those of
// "power" or "create" (create_decimal).
Result<Value> decimal_context_args(const Args& args);

// Entering a localcontext manager installs a copy of its context (or of the current one) with
// the manager's overrides and gives that copy; leaving reinstates the context it replaced.
Result<Value> enter_local_context(const Value& manager);
Result<Value> exit_local_context(const Value& manager);

} // namespace quorvane::eval::modules::decimal
