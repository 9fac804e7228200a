// Iteration, the one way every consumer steps an iterable: a live walk over an iterable
// (lists by index, items appended during the walk are seen; tuples, strings by code point,
// ranges arithmetically, dicts and sets with CPython's changed-size checks; other builtin
// kinds through the builtin semantics' iteration), and iterators (builtin ones, user objects
// with __iter__/__next__) stepped one item at a time.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "symbol.hpp"
#include "types.hpp"

namespace quorvane::eval {

// iter(x): builtin iterables get a builtin iterator; an iterator is its own; a user object's
// __iter__ is called (TypeError "iter() returned non-iterator of type '{}'"), one with only
// __getitem__ is walked by index; otherwise TypeError "'{}' object is not iterable".
Result<Value> make_iterator(const Value& iterable);
// Whether next() accepts the value: builtin iterators, and user objects whose class has
// __next__.
bool is_iterator(const Value& v);
// next(it) without a default: the next item, or none at the end (a StopIteration raised by a
// user __next__ is the end). TypeError "'{}' object is not an iterator" for other values.
Result<std::optional<Value>> next_item(const Value& iterator);
// Whether the value has a user class whose body (or a base's) defines `name`.
bool user_class_has(const Value& v, Symbol name);
// Whether a failure is a raised exception of the builtin class `type` (or a subclass).
Result<bool> is_raised(const EvalError& e, std::string_view type);

class Walk {
public:
    // TypeError "'{}' object is not iterable" when the value cannot be iterated.
    static Result<Walk> start(const Value& iterable);
    // The next item, or false at the end.
    Result<bool> next(Value& item);

private:
    enum class Mode : std::uint8_t { List, Tuple, Str, Range, DictKeys, Set, Iterator, Other };
    Mode mode_ = Mode::Other;
    Value iterable_;
    std::uint64_t pos_ = 0;
    std::uint64_t size_ = 0; // dicts and sets: the size when the walk began
    std::int64_t current_ = 0, stop_ = 0, step_ = 0;
    std::optional<types::Iteration> other_;
};

// Every item of an iterable, in order.
Result<std::vector<Value>> collect(const Value& iterable);

} // namespace quorvane::eval
