// Methods in C++ that stand for functions of library classes written in the sandboxed language
// (the lazy itertools' __next__, contextmanager's __enter__ and __exit__): the class stays what
// its source makes it (attributes, export, subclasses, a changed namespace), and the protocol
// code that would call the function runs the method instead while the class is unchanged.
#pragma once

#include <span>

#include "objects/class_object.hpp"
#include "objects/error.hpp"
#include "objects/function_object.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::builtins {

// Gives the function `name` of the library class `cls` (its own or a base's) its method in
// C++ for instances of `cls`, once: a class changed since keeps its own function for good.
void install_native_method(const Value& cls, Symbol name, value::NativeMethod method);

// Runs `method` on `self` as a call of the function it stands for would run: one operation, a
// call level, the stack checked.
Result<value::NativeOutcome> run_method(value::NativeMethod method, const Value& self,
                                        std::span<const Value> args, Value& out);

// Whether the __next__ of an iterator instance's class has a method in C++ standing for it
// that runs for the class as it is now: a walk then runs the method at each step, found once.
bool has_native_next(const Value& iterator);

// Runs the method standing for `function`, found on the class of `self`, as run_method runs it:
// Decline when there is none, the class changed, or the method declines `self`.
inline Result<value::NativeOutcome> run_native_method(const Value& function, const Value& self,
                                                      std::span<const Value> args, Value& out) {
    if (!function.is(Kind::Function) || !self.is(Kind::Instance))
        return value::NativeOutcome::Decline;
    const auto& fn = *function.as<value::FunctionObject>();
    if (!fn.native) [[likely]]
        return value::NativeOutcome::Decline;
    // The version names the class and the state of its whole MRO: a subclass, or a class
    // changed since, has another.
    if (fn.native_version !=
        self.as<value::InstanceObject>()->cls.as<value::ClassObject>()->version)
        return value::NativeOutcome::Decline;
    return run_method(fn.native, self, args, out);
}

// The instance a method runs on: run_native_method runs methods for instances only.
inline value::InstanceObject& native_self(const Value& self) {
    return *self.as<value::InstanceObject>();
}

} // namespace quorvane::eval::builtins
