// Each method does what the class's own function does, reading and changing the same
// attributes, and raises the same errors with the same chaining; it declines an instance whose
// attributes are not of the kinds the class gives them, or a call not of the with statement's
// shape, before doing anything.
#include "eval/modules/contextlib/contextlib_native.hpp"

#include "eval/builtins/native_methods.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/generators.hpp"
#include "eval/internal.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::contextlib {

using value::InstanceObject;
using value::NativeOutcome;

namespace {

// `raise RuntimeError(text)`, with `context` as its __context__ and, for `from None`, no
// context shown.
EvalError runtime_error(std::string_view text, const Value& context = Value()) {
    Result<Value> e = value::new_exception(Exc::RuntimeError, text);
    if (!e) return std::move(e).error();
    if (!context.is_none()) {
        value::exception_object(*e)->context = context;
        value::exception_object(*e)->suppress_context = true;
    }
    return EvalError::raise(std::move(*e));
}

// __init__(func, args, kwds) as helper calls it, with no keywords for `func`:
//     self.gen = func(*args, **kwds)
//     self.func, self.args, self.kwds = func, args, kwds
//     self.__doc__ = func.__doc__, or the class's when that is None
Result<NativeOutcome> generator_init(const Value& self, std::span<const Value> args, Value&) {
    if (args.size() != 3 || !args[0].is(Kind::Function) || !args[1].is(Kind::Tuple) ||
        !args[2].is(Kind::Dict) || value::dict_body(args[2])->size() != 0)
        return NativeOutcome::Decline;
    InstanceObject& inst = builtins::native_self(self);
    Value gen = QV_TRY(functions::call_value(args[0], Args{value::tuple_items(args[1]), {}}));
    QV_TRY(value::instance_add_attr(inst, SYM_gen, std::move(gen)));
    QV_TRY(value::instance_add_attr(inst, SYM_func, args[0]));
    QV_TRY(value::instance_add_attr(inst, SYM_args, args[1]));
    QV_TRY(value::instance_add_attr(inst, SYM_kwds, args[2]));
    Value doc = QV_TRY(get_attribute(args[0], SYM___doc__));
    if (doc.is_none()) doc = QV_TRY(get_attribute(inst.cls, SYM___doc__));
    QV_TRY(value::instance_add_attr(inst, SYM___doc__, std::move(doc)));
    return NativeOutcome::Done;
}

// del self.args, self.kwds, self.func; then next(self.gen), a generator's end being "generator
// didn't yield".
Result<NativeOutcome> generator_enter(const Value& self, std::span<const Value> args, Value& out) {
    InstanceObject& inst = builtins::native_self(self);
    const Value* gen = inst.attrs.find(SYM_gen);
    if (!args.empty() || !gen || !gen->is(Kind::Generator) || !inst.attrs.find(SYM_args) ||
        !inst.attrs.find(SYM_kwds) || !inst.attrs.find(SYM_func))
        return NativeOutcome::Decline;
    const Value generator = *gen;
    for (const Symbol name : {SYM_args, SYM_kwds, SYM_func})
        value::instance_remove_attr(inst, name);
    Result<Value> item = functions::generator_send(generator, Value());
    if (!item) {
        if (!protocol::is_raised(item.error(), Exc::StopIteration))
            return fail(std::move(item).error());
        return fail(runtime_error("generator didn't yield", item.error().value()));
    }
    out = std::move(*item);
    return NativeOutcome::Done;
}

// __exit__(typ, value, traceback): the generator runs on from its yield, or gets the block's
// exception thrown in there; what it does with it decides what the with statement sees.
Result<NativeOutcome> generator_exit(const Value& self, std::span<const Value> args, Value& out) {
    const Value* gen = builtins::native_self(self).attrs.find(SYM_gen);
    if (args.size() != 3 || !gen || !gen->is(Kind::Generator) ||
        (!args[0].is_none() && !args[1].is(Kind::Exception)))
        return NativeOutcome::Decline;
    const Value generator = *gen;
    Value yielded;
    if (args[0].is_none()) {
        if (QV_TRY(functions::generator_resume(generator, false, Value(), yielded)))
            return fail(runtime_error("generator didn't stop"));
        out = Value::from_bool(false);
        return NativeOutcome::Done;
    }
    const Value& value = args[1];
    Result<bool> thrown = functions::generator_resume(generator, true, value, yielded);
    if (thrown) {
        if (*thrown) return fail(runtime_error("generator didn't stop after throw()"));
        // The generator's end is a StopIteration of its own, never the block's.
        out = Value::from_bool(true);
        return NativeOutcome::Done;
    }
    const EvalError& e = thrown.error();
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return fail(std::move(thrown).error());
    const Value& raised = e.value();
    if (protocol::is_raised(e, Exc::StopIteration)) {
        out = Value::from_bool(value::exception_object(raised) != value::exception_object(value));
        return NativeOutcome::Done;
    }
    const bool same = value::exception_object(raised) == value::exception_object(value);
    // The generator turned the block's StopIteration into RuntimeError.
    const bool turned = protocol::is_raised(e, Exc::RuntimeError) &&
                        protocol::is_raised(EvalError::raise(value), Exc::StopIteration) &&
                        value::exception_object(raised)->cause.is(Kind::Exception) &&
                        value::exception_object(value::exception_object(raised)->cause) ==
                            value::exception_object(value);
    if (!same && !turned) return fail(std::move(thrown).error());
    out = Value::from_bool(false);
    return NativeOutcome::Done;
}

// exctype is not None and issubclass(exctype, self._exceptions)
Result<NativeOutcome> suppress_exit(const Value& self, std::span<const Value> args, Value& out) {
    const Value* exceptions = builtins::native_self(self).attrs.find(SYM__exceptions);
    if (args.size() != 3 || !exceptions) return NativeOutcome::Decline;
    if (args[0].is_none()) {
        out = Value::from_bool(false);
        return NativeOutcome::Done;
    }
    static const Value ISSUBCLASS = functions::builtin_value("issubclass");
    const Value call[] = {args[0], *exceptions};
    out = QV_TRY(functions::call_value(ISSUBCLASS, Args{call, {}}));
    return NativeOutcome::Done;
}

} // namespace

void install_contextlib_methods(std::string_view name, const Value& cls) {
    if (name == "_GeneratorContextManager") {
        builtins::install_native_method(cls, SYM___init__, generator_init);
        builtins::install_native_method(cls, SYM___enter__, generator_enter);
        builtins::install_native_method(cls, SYM___exit__, generator_exit);
    } else if (name == "suppress") {
        builtins::install_native_method(cls, SYM___exit__, suppress_exit);
    }
}

} // namespace quorvane::eval::modules::contextlib
