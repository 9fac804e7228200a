// The builtins of each group file, so that the one table in builtins.cpp can name them.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// The class runtime's builtins (builtins_classes.cpp); `type_new` is type() of three
// arguments.
Result<Value> b_property(Args args);
// functools.cached_property(f).
Result<Value> b_cached_property(Args args);
Result<Value> b_staticmethod(Args args);
Result<Value> b_classmethod(Args args);
Result<Value> b_super(Args args);
Result<Value> b_object(Args args);
Result<Value> type_new(Args args);

// print and input (builtins_io.cpp).
Result<Value> b_print(Args args);
Result<Value> b_input(Args args);

// callable(v).
bool is_callable(const Value& v);

// Numbers, reductions and ordering (builtins_numbers.cpp).
Result<Value> b_abs(Args args);
Result<Value> b_round(Args args);
Result<Value> b_pow(Args args);
Result<Value> b_divmod(Args args);
Result<Value> b_sum(Args args);
Result<Value> b_min(Args args);
Result<Value> b_max(Args args);
Result<Value> b_sorted(Args args);
Result<Value> b_any(Args args);
Result<Value> b_all(Args args);

// Constructors and conversions of builtin values (builtins_values.cpp).
Result<Value> b_frozenset(Args args);
Result<Value> b_bytes(Args args);
Result<Value> b_bytearray(Args args);
Result<Value> b_complex(Args args);
Result<Value> b_chr(Args args);
Result<Value> b_ord(Args args);
Result<Value> b_hex(Args args);
Result<Value> b_oct(Args args);
Result<Value> b_bin(Args args);
Result<Value> b_hash(Args args);
Result<Value> b_id(Args args);
Result<Value> b_callable(Args args);
Result<Value> b_ascii(Args args);
Result<Value> b_format(Args args);
Result<Value> b_slice(Args args);
Result<Value> b_getattr(Args args);
Result<Value> b_hasattr(Args args);
Result<Value> b_setattr(Args args);
Result<Value> b_delattr(Args args);
Result<Value> b_vars(Args args);
Result<Value> b_memoryview(Args args);

// Iterators (builtins_iterators.cpp).
Result<Value> b_iter(Args args);
Result<Value> b_next(Args args);
Result<Value> b_aiter(Args args);
Result<Value> b_anext(Args args);
Result<Value> b_map(Args args);
Result<Value> b_filter(Args args);
Result<Value> b_zip(Args args);
Result<Value> b_enumerate(Args args);
Result<Value> b_reversed(Args args);

} // namespace quorvane::eval::functions
