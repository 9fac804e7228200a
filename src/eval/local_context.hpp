// Local decimal contexts as context managers: entering one sets the interpreter's decimal
// precision to the context's, leaving it restores the precision saved when it was made.
#pragma once

#include "error.hpp"
#include "symbol.hpp"

namespace quorvane::eval {

// True for an instance of decimal's LocalContext class.
bool is_local_context(const Value& v);
// Its __enter__ (the context the block sees) and __exit__ (False); AttributeError
// "'LocalContext' object has no attribute '{}'" for other names.
Result<Value> local_context_method(const Value& manager, Symbol name);

} // namespace quorvane::eval
