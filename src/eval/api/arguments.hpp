// Readers of argument values of the common kinds, each failing with CPython's message for a
// value of the wrong kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "eval/api/signature.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval {

// The text of a keyword's name, from the current heap's symbol table ("?" without one).
std::string_view keyword_text(Symbol s);

// An optional argument: given and not None.
inline bool given(const Value* v) {
    return v && !v->is_none();
}

// The type an argument-kind message names: "None" for None (CPython's argument parser says
// "must be str, not None"), else the type name.
std::string_view argument_type_name(const Value& v);

// index_arg of a value that is no small int.
Result<std::int64_t> index_arg_of_other(const Value& v, bool clamp);
// An index (int, bool or `__index__`) as a C ssize_t: a big int saturates when `clamp`, else
// OverflowError "Python int too large to convert to C ssize_t"; TypeError "'{}' object cannot
// be interpreted as an integer" for other values. A small int, the common case, is read inline.
inline Result<std::int64_t> index_arg(const Value& v, bool clamp = false) {
    if (v.is(Kind::Int)) [[likely]]
        return v.int_value();
    return index_arg_of_other(v, clamp);
}
// An index CPython reads as a C int: OverflowError "Python int too large to convert to C int"
// past 32 bits, otherwise as `index_arg`.
Result<std::int64_t> c_int_arg(const Value& v);
// An int of any size (an Int or a BigInt) through `__index__`, with `index_arg`'s TypeError.
Result<Value> int_arg(const Value& v);
// A real number as a C double: TypeError "must be real number, not {}".
Result<double> float_arg(const Value& v);
// A str argument: TypeError "{}() argument {} must be str, not {}", naming the parameter
// `i` of `sig` by position when positional-only and by name otherwise.
Result<std::string_view> str_arg(const Signature& sig, std::size_t i, const Value& v);
// Bytes, a bytearray, an array or a memoryview not released (or a subclass instance of one).
bool bytes_like(const Value& v);
// The bytes of a bytes-like argument: TypeError "a bytes-like object is required, not '{}'".
Result<std::string_view> bytes_arg(const Value& v);

// A slice-style position: None or absent gives `fallback`; a negative one counts from
// `length` and stops at 0. One past `length` is kept: `'abc'.find('', 5)` must see it. TypeError
// "slice indices must be integers or None or have an __index__ method".
Result<std::int64_t> slice_position(const Value* v, std::int64_t length, std::int64_t fallback);
// The start or stop of index() on lists, tuples and deques: as a slice position, but None is
// refused: "slice indices must be integers or have an __index__ method".
Result<std::int64_t> index_position(const Value* v, std::int64_t length, std::int64_t fallback);

} // namespace quorvane::eval
