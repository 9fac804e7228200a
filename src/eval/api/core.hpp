// The core API of method and module files (the counterpart of Lua's lauxlib.h): values and
// their text, raising builtin exceptions, binding and reading arguments, calls back into the
// evaluator, and the memory account. A method or module file includes this and the bodies of
// the kinds it works on.
//
// Lower layers (objects, numeric, runtime, text, types) never include it.
#pragma once

#include <cstdint>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/operators.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"
#include "objects/exception_value.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

using value::raise_error;

// Fails with the memory-limit error when `bytes` more could not be charged now: results that
// would be huge are refused before they are built.
Result<void> ensure_room(std::uint64_t bytes);

} // namespace quorvane::eval
