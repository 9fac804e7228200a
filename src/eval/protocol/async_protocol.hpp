// What async with and async for need of the protocol: the special methods of a value's
// class, awaiting what an async method returned, and the steps of an async for loop.
#pragma once

#include "eval/frame.hpp"
#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::protocol {

// Whether the value's class (not the value itself) answers `name`, as CPython looks up special
// methods; a StringIO is its own context manager.
bool has_special_method(const Value& v, Symbol name);

// The slots of async iteration, as aiter() and anext() read them: an async generator's own, or
// the __aiter__ and __anext__ of the value's class. The calls expect the check to have passed.
bool has_async_iter(const Value& v);
bool has_async_next(const Value& v);
Result<Value> async_iter(const Value& v);
Result<Value> async_next(const Value& v);

// The items of an async for loop: those of an object with __aiter__, through its __anext__,
// awaited.
class AsyncSteps {
public:
    // TypeError "'async for' requires an object with __aiter__ method, got {}" for others.
    static Result<AsyncSteps> start(const Value& iterable);
    // The next item, or false once the iterator is exhausted; `f` runs the loop.
    Result<bool> next(Frame& f, Value& item);

private:
    Value iterator_; // the object whose __anext__ gives the items
};

} // namespace quorvane::eval::protocol
