/*
 * Forwards to `resolve_pending` with the thread's run or the caller's; without a run, only the
 * task's own deadline limits the wait.
 */
#include "tools/resolver.hpp"

#include "tools/dispatch.hpp"
#include "tools/lazy_proxy.hpp"

namespace quorvane::tools {

Result<Value> resolve_lazy(const Value& proxy) {
    return resolve_pending(current_tool_run(), proxy);
}

Result<Value> resolve_lazy(const ToolRun& run, const Value& proxy) {
    return resolve_pending(&run, proxy);
}

} // namespace quorvane::tools
