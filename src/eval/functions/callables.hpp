// Calls of partials, cache wrappers, single-dispatch functions and operator getters, and the
// attributes these values answer (`p.func`, `f.__wrapped__`, `f.register`).
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// The stored arguments first, then the call's; the call's keywords override stored ones.
Result<Value> call_partial(const Value& partial, const Args& args);
// Answers from the cache when the key (functools' _make_key) was seen, else calls and stores,
// evicting the least recently used entry beyond maxsize.
Result<Value> call_lru_cache(const Value& wrapper, const Args& args);
// Calls the implementation registered for the first argument's class (functools' choice).
Result<Value> call_single_dispatch(const Value& dispatcher, const Args& args);
// The function a single-dispatch function calls for arguments of `type` (a class or a builtin
// type).
Result<Value> single_dispatch_for(const Value& dispatcher, const Value& type);
// itemgetter, attrgetter and methodcaller applied to their one argument.
Result<Value> call_operator_getter(const Value& getter, const Args& args);

// The attribute of such a value, or nothing when it has none of that name.
Result<std::optional<Value>> callable_attribute(const Value& v, std::string_view name);
// The marker between positional and keyword arguments in a cache key, a value no call can
// pass, as functools' `_make_key` uses a private object.
Value keyword_mark();
// Attributes a script sets on a partial (its func, args and keywords are read-only); deleting
// gives false when the partial has no such attribute.
Result<void> partial_set_attribute(const Value& partial, Symbol name, Value v);
Result<bool> partial_delete_attribute(const Value& partial, Symbol name);

} // namespace quorvane::eval::functions
