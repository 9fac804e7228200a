/*
 * Attaches native implementations to interpreted class methods and runs them under the
 * interpreter's operation and call accounting. install_native_method records the class version
 * along with the native pointer, and has_native_next accepts the pointer only while that version
 * still matches. run_method is run_method_in on the current interpreter state.
 */
#include "eval/native_methods.hpp"

#include "eval/class_lookup.hpp"
#include "eval/protocol_table.hpp"
#include "objects/class_object.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

using value::NativeOutcome;

// Does nothing for a non-class, a missing or non-function entry, or a function that already has a
// native method.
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
    return run_method_in(state::current(), method, self, args, out);
}

Result<NativeOutcome> run_method_in(state::InterpreterState& s, value::NativeMethod method,
                                    const Value& self, std::span<const Value> args, Value& out) {
    QV_TRY(s.increment_ops());
    const std::uint32_t saved = QV_TRY(s.enter_call());
    // The result is kept rather than passed through QV_TRY, so leave_call also runs when the
    // method fails.
    Result<NativeOutcome> r = grow_stack(s.stack_window, [&] { return method(self, args, out); });
    s.leave_call(saved);
    return r;
}

bool has_native_next(const Value& iterator) {
    if (!iterator.is(Kind::Instance)) return false;
    const Value* m = value_dunder(iterator, value::DUNDER_NEXT);
    if (!m || !m->is(Kind::Function)) return false;
    const auto& fn = *m->as<value::FunctionObject>();
    return fn.native &&
           fn.native_version == native_self(iterator).cls.as<value::ClassObject>()->version;
}

} // namespace quorvane::eval
