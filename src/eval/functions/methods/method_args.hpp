// Reading the arguments of builtin methods with CPython's wording for every kind of mistake.
// `qualname` is the method's dotted name ("list.pop"); messages that CPython words with the
// bare name use the part after the dot.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions::methods {

// The text of a keyword's symbol.
std::string_view symbol_text(Symbol s);

// "list.copy() takes no arguments (1 given)".
Result<void> no_args(std::string_view qualname, Args args);
// "list.append() takes exactly one argument (0 given)"; the argument.
Result<const Value*> one_arg(std::string_view qualname, Args args);
// Positional-only arguments: "pop expected at most 1 argument, got 2",
// "list.pop() takes no keyword arguments".
Result<void> positional(std::string_view qualname, Args args, std::size_t min, std::size_t max);
// The older wording of str.find and its kin: "find() takes at least 1 argument (0 given)".
Result<void> positional_old(std::string_view qualname, Args args, std::size_t min, std::size_t max);
// Keyword-capable parameters: fills `out` (one entry per name, null when absent). The first
// `required` are required. "split() takes at most 2 arguments (3 given)", "'foo' is an invalid
// keyword argument for split()", "argument for split() given by name ('sep') and position (1)".
Result<void> bind(std::string_view qualname, Args args, std::initializer_list<Symbol> names,
                  std::size_t required, std::span<const Value*> out);
// Keyword-only parameters after none positional (list.sort): "sort() takes no positional
// arguments".
Result<void> bind_keywords_only(std::string_view qualname, Args args,
                                std::initializer_list<Symbol> names, std::span<const Value*> out);

// The type an argument-kind message names: "None" for None (CPython's argument parser says
// "must be str, not None"), else the type name.
std::string_view argument_type_name(const Value& v);

// An integer argument (bool and int; a big int saturates when `clamp`, else OverflowError
// "Python int too large to convert to C ssize_t"); TypeError "'{}' object cannot be interpreted
// as an integer" otherwise.
Result<std::int64_t> int_arg(const Value& v, bool clamp = false);
// An argument CPython reads as a C int: OverflowError "Python int too large to convert to C
// int" past 32 bits, otherwise as `int_arg`.
Result<std::int64_t> c_int_arg(const Value& v);
// A slice-style position: None or absent gives `fallback`; a negative one counts from
// `length` and stops at 0. One past `length` is kept: `'abc'.find('', 5)` must see it. TypeError
// "slice indices must be integers or None or have an __index__ method".
Result<std::int64_t> slice_position(const Value* v, std::int64_t length, std::int64_t fallback);
// The start or stop of index() on lists, tuples and deques: as a slice position, but None is
// refused: "slice indices must be integers or have an __index__ method".
Result<std::int64_t> index_position(const Value* v, std::int64_t length, std::int64_t fallback);

} // namespace quorvane::eval::functions::methods
