// The epoch of class namespaces: advanced by every change of any class's namespace or MRO and
// by every class made, so a cache tagged with it holds what lookups along MROs would find.
#pragma once

#include <atomic>
#include <cstdint>

namespace quorvane::eval {

// Classes of every interpreter compare their caches against it, hence atomic.
extern std::atomic<std::uint64_t> namespace_epoch;

inline std::uint64_t current_namespace_epoch() {
    return namespace_epoch.load(std::memory_order_relaxed);
}

} // namespace quorvane::eval
