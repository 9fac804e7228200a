// `resolve`: what every consumer of a value calls before it inspects the value. A pending tool
// result is waited for and replaced by the tool's value (or its failure); every other value
// passes through unchanged.
#pragma once

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::tools {

struct ToolRun;

// Waits within the thread's current run (`ToolRunScope`), or without a limit when none.
Result<Value> resolve_lazy(const Value& proxy);
// The same within `run`'s time and cancellation.
Result<Value> resolve_lazy(const ToolRun& run, const Value& proxy);

// True when some argument of a call is a pending tool result.
inline bool any_pending(const Args& args) {
    for (const Value& v : args.positional) {
        if (v.is(Kind::LazyProxy)) return true;
    }
    for (const Kwarg& k : args.keywords) {
        if (k.value.is(Kind::LazyProxy)) return true;
    }
    return false;
}

inline Result<Value> resolve(const Value& v) {
    if (!v.is(Kind::LazyProxy)) [[likely]]
        return v;
    return resolve_lazy(v);
}
inline Result<Value> resolve(const ToolRun& run, const Value& v) {
    if (!v.is(Kind::LazyProxy)) [[likely]]
        return v;
    return resolve_lazy(run, v);
}

} // namespace quorvane::tools
