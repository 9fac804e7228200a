// The earlier argument helpers of the method files, as thin wrappers over the argument API
// (eval/api/signature.hpp and eval/api/arguments.hpp) for the files that still call them.
// `qualname` is the method's dotted name ("list.pop").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "eval/api/core.hpp"

namespace quorvane::eval::functions::methods {

using eval::ensure_room;

// The text of a keyword's symbol.
std::string_view symbol_text(Symbol s);
// "list.copy() takes no arguments (1 given)".
Result<void> no_args(std::string_view qualname, Args args);
// "list.append() takes exactly one argument (0 given)"; the argument.
Result<const Value*> one_arg(std::string_view qualname, Args args);
// "pop expected at most 1 argument, got 2".
Result<void> positional(std::string_view qualname, Args args, std::size_t min, std::size_t max);
// "find() takes at least 1 argument (0 given)".
Result<void> positional_old(std::string_view qualname, Args args, std::size_t min, std::size_t max);
// Parameters that may be given by keyword, the first `required` required; `out` has one entry
// per name, null when absent.
Result<void> bind(std::string_view qualname, Args args, std::initializer_list<Symbol> names,
                  std::size_t required, std::span<const Value*> out);
// `index_arg`.
Result<std::int64_t> int_arg(const Value& v, bool clamp = false);

} // namespace quorvane::eval::functions::methods
