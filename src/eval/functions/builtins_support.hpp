// The builtins of each group file, so that the one table in builtins.cpp can name them.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// The class runtime's builtins (builtins_classes.cpp); `type_new` is type() of three
// arguments.
Result<Value> b_property(const Args& args);
// functools.cached_property(f).
Result<Value> b_cached_property(const Args& args);
Result<Value> b_staticmethod(const Args& args);
Result<Value> b_classmethod(const Args& args);
Result<Value> b_super(const Args& args);
Result<Value> b_object(const Args& args);
Result<Value> type_new(const Args& args);

// print and input (builtins_io.cpp).
Result<Value> b_print(const Args& args);
Result<Value> b_input(const Args& args);

// callable(v).
bool is_callable(const Value& v);

// Numbers, reductions and ordering (builtins_numbers.cpp).
Result<Value> b_abs(const Args& args);
Result<Value> b_round(const Args& args);
Result<Value> b_pow(const Args& args);
Result<Value> b_divmod(const Args& args);
Result<Value> b_sum(const Args& args);
Result<Value> b_min(const Args& args);
Result<Value> b_max(const Args& args);
Result<Value> b_sorted(const Args& args);
Result<Value> b_any(const Args& args);
Result<Value> b_all(const Args& args);

// Constructors and conversions of builtin values (builtins_values.cpp).
Result<Value> b_set(const Args& args);
Result<Value> b_frozenset(const Args& args);
Result<Value> b_bytes(const Args& args);
Result<Value> b_bytearray(const Args& args);
Result<Value> b_complex(const Args& args);
Result<Value> b_chr(const Args& args);
Result<Value> b_ord(const Args& args);
Result<Value> b_hex(const Args& args);
Result<Value> b_oct(const Args& args);
Result<Value> b_bin(const Args& args);
Result<Value> b_hash(const Args& args);
Result<Value> b_id(const Args& args);
Result<Value> b_callable(const Args& args);
Result<Value> b_ascii(const Args& args);
Result<Value> b_format(const Args& args);
Result<Value> b_slice(const Args& args);
Result<Value> b_getattr(const Args& args);
Result<Value> b_hasattr(const Args& args);
Result<Value> b_setattr(const Args& args);
Result<Value> b_delattr(const Args& args);
Result<Value> b_vars(const Args& args);
Result<Value> b_memoryview(const Args& args);

// Iterators (builtins_iterators.cpp).
Result<Value> b_iter(const Args& args);
Result<Value> b_next(const Args& args);
Result<Value> b_aiter(const Args& args);
Result<Value> b_anext(const Args& args);
Result<Value> b_map(const Args& args);
Result<Value> b_filter(const Args& args);
Result<Value> b_zip(const Args& args);
Result<Value> b_enumerate(const Args& args);
Result<Value> b_reversed(const Args& args);

} // namespace quorvane::eval::functions
