#include "eval/native_methods.hpp"

#include "eval/class_lookup.hpp"
#include "objects/class_object.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

using value::NativeOutcome;

void install_native_method(const Value& cls, Symbol name, value::NativeMethod method) {
    if (!cls.is(Kind::Class)) return;
    auto& c = *cls.as<value::ClassObject>();
    const Value* entry = lookup_in_mro(cls, name);
    if (!entry || !entry->is(Kind::Function)) return;
    auto& fn = *entry->as<value::FunctionObject>();
    if (fn.native) return;
    fn.native = method;
    fn.native_version = c.version;
}

Result<NativeOutcome> run_method(value::NativeMethod method, const Value& self,
                                 std::span<const Value> args, Value& out) {
    state::InterpreterState& s = state::current();
    QV_TRY(s.increment_ops());
    const std::uint32_t saved = QV_TRY(s.enter_call());
    Result<NativeOutcome> r = grow_stack(s.stack_window, [&] { return method(self, args, out); });
    s.leave_call(saved);
    return r;
}

} // namespace quorvane::eval
