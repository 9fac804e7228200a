/*
 * Ties a C++ method to the function object that a lookup along a class's MRO finds, and records
 * the version of the class it was installed for. The method stands in for the function only while
 * the class of the instance at hand still has that version, so install_native_method writes both
 * fields and has_native_next compares them.
 */
#include "eval/builtins/native_methods.hpp"

#include "eval/builtins/native_method_run.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/class_object.hpp"

namespace quorvane::eval::builtins {

using value::NativeOutcome;

void install_native_method(const Value& cls, Symbol name, value::NativeMethod method) {
    if (!cls.is(Kind::Class)) return;
    auto& c = *cls.as<value::ClassObject>();
    const Value* entry = classes::lookup_in_mro(cls, name);
    if (!entry || !entry->is(Kind::Function)) return;
    auto& fn = *entry->as<value::FunctionObject>();
    // The first install wins: a function shared by several classes through inheritance stays tied
    // to the class it was first installed for.
    if (fn.native) return;
    fn.native = method;
    fn.native_version = c.version;
}

Result<NativeOutcome> run_method(value::NativeMethod method, const Value& self,
                                 std::span<const Value> args, Value& out) {
    return run_method_inline(state::current(), method, self, args, out);
}

bool has_native_next(const Value& iterator) {
    if (!iterator.is(Kind::Instance)) return false;
    const Value* m = protocol::value_dunder(iterator, value::DUNDER_NEXT);
    if (!m || !m->is(Kind::Function)) return false;
    const auto& fn = *m->as<value::FunctionObject>();
    return fn.native &&
           fn.native_version == native_self(iterator).cls.as<value::ClassObject>()->version;
}

} // namespace quorvane::eval::builtins
