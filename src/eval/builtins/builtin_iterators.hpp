// The builtin iterators: the walks that iter() and reversed() make of builtin iterables, and
// the stepping of every builtin iterator value (map, filter, zip, enumerate and the callable
// iterator included), each one item at a time as CPython's.
#pragma once

#include <optional>

#include "objects/error.hpp"

namespace quorvane::eval::builtins {

// iter(x) of a builtin iterable: list_iterator, dict_keyiterator, ...; TypeError "'{}' object is
// not iterable" for a kind that cannot be iterated.
Result<Value> builtin_iterator(const Value& iterable);
// The same walk of a builtin subclass's body. CPython keeps its str_ascii_iterator for exact
// str values, so a subclass's text walks by str_iterator, ASCII or not.
Result<Value> subclass_body_iterator(const Value& body);
// reversed(x) of a builtin sequence, dict, dict view or deque; none for other kinds.
Result<std::optional<Value>> builtin_reverse_iterator(const Value& sequence);
// The sequence iterator of an object that has __getitem__ only, and the reverse walk of one
// that has __len__ and __getitem__ (from index `length - 1` down).
Result<Value> sequence_iterator(const Value& object);
Result<Value> reverse_sequence_iterator(const Value& object, std::int64_t length);
// itertools.count(start, step) (TypeError "a number is required" for other values), cycle(x),
// and repeat(object) without a count: the endless iterators.
Result<Value> make_count(Value start, Value step);
Result<Value> make_cycle(const Value& iterable);
// repeat(object) when `times` is negative, else repeat(object, times).
Result<Value> make_repeat(Value object, std::int64_t times = -1);
// The next item of a BuiltinIter value; none once it is exhausted.
Result<std::optional<Value>> step_builtin_iterator(const Value& iterator);
// The same step into `item`, as a consumer takes it: false once it is exhausted or when the step
// raises StopIteration. List, tuple, zip and enumerate iterators step without an optional in
// between.
Result<bool> step_builtin_into(const Value& iterator, Value& item);
// The items left to a map over one list, tuple or ASCII str iterator, which it gives one for
// one unless its function raises; 0 for any other value.
std::size_t map_items_left(const Value& iterator);
// Whether `iterator` is a zip of two iterables, not strict: one whose pairs zip_pair_into reads.
bool is_pair_zip(const Value& iterator);
// The next pair of such a zip into `first` and `second`, as its step reads them but without the
// tuple it makes; false once it is exhausted or a step raises StopIteration.
Result<bool> zip_pair_into(const Value& iterator, Value& first, Value& second);
// Whether `iterator` is an enumerate or a zip that is_pair_zip takes: one whose pairs pair_into
// reads.
bool is_pair_iterator(const Value& iterator);
// The next pair of such an iterator into `first` and `second`, as its step reads them but
// without the tuple it makes; false at its end or when a step raises StopIteration.
Result<bool> pair_into(const Value& iterator, Value& first, Value& second);

} // namespace quorvane::eval::builtins
