// The value an annotation or alias text stands for, read without running code: the string
// annotations that typing.get_type_hints resolves, and the aliases a snapshot keeps as text.
#pragma once

#include <span>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::typing {

// Evaluates `text` as an expression made of names, attribute reads, subscripts, tuples, lists,
// literals and `|` only. A name is looked up in `namespaces` in order (dicts, classes by their
// own namespace, None for the script's module variables), then among the builtins; `__main__.X`
// reads the script's variable X. SyntaxError "Forward reference must be an expression -- got {!r}"
// for a text that is no expression; other expression shapes are refused as not supported.
Result<Value> evaluate_type_text(std::string_view text, std::span<const Value> namespaces);
// The SyntaxError of evaluate_type_text for a text that is no expression, without evaluating.
Result<void> check_type_text(std::string_view text);

} // namespace quorvane::eval::typing
