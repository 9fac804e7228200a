// A live walk over an iterable: lists by index (items appended during the walk are seen),
// tuples, strings by code point, ranges arithmetically, dicts and sets with CPython's
// changed-size checks, instances through their iteration protocol; other kinds go to the
// builtin semantics' iteration.
#pragma once

#include <optional>
#include <vector>

#include "error.hpp"
#include "types.hpp"

namespace quorvane::eval {

class Walk {
public:
    // TypeError "'{}' object is not iterable" when the value cannot be iterated.
    static Result<Walk> start(const Value& iterable);
    // The next item, or false at the end.
    Result<bool> next(Value& item);

private:
    // UserNext steps an iterator instance by __next__, UserIndex probes __getitem__; both
    // count their calls against the iteration cap.
    enum class Mode : std::uint8_t {
        List,
        Tuple,
        Str,
        Range,
        DictKeys,
        Set,
        UserNext,
        UserIndex,
        Other
    };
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
