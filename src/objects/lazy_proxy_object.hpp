// The value a tool call returns before its result is there.
#pragma once

#include <memory>
#include <string>

#include "objects/value.hpp"

namespace quorvane::value {

// Defined by the tool dispatch: the pending result a LazyProxy waits for.
struct PendingResult;

struct LazyProxyObject : Object {
    std::string tool_name;
    std::shared_ptr<PendingResult> pending;
    LazyProxyObject() : Object(ObjType::LazyProxy) {}
};

} // namespace quorvane::value
