// The symbol a str names, as a keyword after `**` or an attribute name given as a value: kept
// on the str once found, so a str read as a name again (a `**kwargs` dict forwarded call after
// call) costs no lookup of its text.
#pragma once

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval {

// The symbol of the text of `str`, a `String`, in the running interpreter's table.
Symbol str_symbol(const Value& str);
// A new `String` of the text of `name`, which knows its symbol.
Result<Value> symbol_str(Symbol name);

} // namespace quorvane::eval
