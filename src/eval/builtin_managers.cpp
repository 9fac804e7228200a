/*
 * Runs __enter__ and __exit__ of the context managers that the interpreter implements natively. An
 * instance is recognised by the name and module of its class, and builtin_manager_method sends the
 * call to the code for that kind. The managers keep their settings as instance attributes, while
 * stdout redirection also uses a stack in the runtime state. A true result from __exit__
 * suppresses the block's exception, and a false one lets it go on.
 */
#include "eval/builtin_managers.hpp"

#include "eval/exceptions.hpp"
#include "eval/functions/generators.hpp"
#include "eval/modules/decimal_contexts.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

namespace {

enum class Manager : std::uint8_t {
    None,
    LocalContext,
    Suppress,
    NullContext,
    Generator,
    RedirectStdout
};

struct Marker {
    std::string_view module;
    std::string_view name;
    Manager kind;
};

// Name and module must both match, so a class called `suppress` in some other module is not taken
// for the one of contextlib.
constexpr Marker MARKERS[] = {
    {"decimal", "LocalContext", Manager::LocalContext},
    {"contextlib", "suppress", Manager::Suppress},
    {"contextlib", "nullcontext", Manager::NullContext},
    {"contextlib", "_GeneratorContextManager", Manager::Generator},
    {"contextlib", "redirect_stdout", Manager::RedirectStdout},
};

Manager manager_kind(const Value& v) {
    if (!v.is(Kind::Instance)) return Manager::None;
    // Only the instance's own class is compared, not its bases, so a subclass with its own name
    // gives None here.
    const auto& c = *v.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    for (const Marker& m : MARKERS) {
        if (c.name == m.name && c.module == m.module) return m.kind;
    }
    return Manager::None;
}

// The result points into the instance's attributes and is null when the name was never set, so
// callers test it before use.
const Value* attribute(const Value& manager, std::string_view name) {
    return manager.as<value::InstanceObject>()->attrs.find(state::current().symbols.intern(name));
}

bool is_enter(Symbol name) {
    return name == SYM___enter__;
}

// contextlib.suppress(*exceptions): true from __exit__ when the exception is one of them.
Result<Value> suppress(const Value& manager, std::span<const Value> args) {
    const Value* types = attribute(manager, "exceptions");
    // The arguments of __exit__ are type, value and traceback, so args[1] is the exception itself.
    // It is None when the block ended normally, and there is then nothing to suppress.
    if (args.size() < 2 || !args[1].is(Kind::Exception) || !types) return Value::from_bool(false);
    Value tuple = *types;
    // The types may be held as a list, while matches_handler is given a tuple, as in an `except
    // (A, B)` clause.
    if (types->is(Kind::List)) tuple = QV_TRY(value::make_tuple(value::list_body(*types)->items));
    return Value::from_bool(QV_TRY(matches_handler(args[1], tuple)));
}

// Goes by the name of the exception's type and does not walk its bases.
bool is_stop_iteration(const EvalError& e) {
    return e.is_exception() && e.value().is(Kind::Exception) &&
           value::exception_type_name(*value::exception_object(e.value())) == "StopIteration";
}

// contextlib.contextmanager: the generator runs to its yield on enter and on to its end on
// exit; an exception of the block is thrown in at the yield, and the generator suppresses it
// by finishing without raising.
Result<Value> generator_manager(const Value& manager, Symbol name, std::span<const Value> args) {
    const Value* found = attribute(manager, "gen");
    if (!found || !found->is(Kind::Generator))
        return value::raise_error(Exc::TypeError,
                                  "contextmanager function did not return a generator");
    // Held in its own Value because `found` points into the manager's attributes, which code run
    // by the generator could change.
    const Value gen = *found;
    if (is_enter(name)) {
        std::optional<Value> first = QV_TRY(functions::generator_next(gen));
        if (!first) return value::raise_error(Exc::RuntimeError, "generator didn't yield");
        return std::move(*first);
    }
    if (args.size() < 2 || !args[1].is(Kind::Exception)) {
        // A value here means that the generator reached a second yield, although it should have
        // run to its end.
        if (QV_TRY(functions::generator_next(gen)))
            return value::raise_error(Exc::RuntimeError, "generator didn't stop");
        return Value::from_bool(false);
    }
    const Value& thrown = args[1];
    auto r = functions::generator_throw(gen, thrown);
    if (r) return value::raise_error(Exc::RuntimeError, "generator didn't stop after throw");
    EvalError e = std::move(r).error();
    // Finishing suppresses; the thrown exception coming back leaves it to the with statement.
    if (is_stop_iteration(e)) return Value::from_bool(!e.value().same_payload(thrown));
    if (e.is_exception() && e.value().same_payload(thrown)) return Value::from_bool(false);
    // An exception that the generator raised itself takes the place of the block's.
    return fail(std::move(e));
}

// contextlib.redirect_stdout(target): print writes into the StringIO `target` while the block
// runs.
Result<Value> redirect_stdout(const Value& manager, Symbol name) {
    // Redirections nest as a stack: enter pushes a target and exit drops the latest, which brings
    // back the one of the enclosing block.
    std::vector<Value>& redirects = state::current().output_redirects;
    if (!is_enter(name)) {
        if (!redirects.empty()) redirects.pop_back();
        return Value::from_bool(false);
    }
    // The target is checked before the push, so a failed enter leaves the stack as it was.
    const Value* target = attribute(manager, "target");
    if (!target || !target->is(Kind::StringIO))
        return value::raise_error(Exc::TypeError,
                                  "redirect_stdout() requires an io.StringIO target");
    redirects.push_back(*target);
    return *target;
}

} // namespace

bool is_builtin_manager(const Value& v) {
    return manager_kind(v) != Manager::None;
}

Result<Value> builtin_manager_method(const Value& manager, Symbol name,
                                     std::span<const Value> args) {
    // Refusing other names first lets the cases below read "not enter" as exit.
    if (name != SYM___enter__ && name != SYM___exit__) {
        const auto& c = *manager.as<value::InstanceObject>()->cls.as<value::ClassObject>();
        return value::raise_error(
            Exc::AttributeError,
            fill("'{}' object has no attribute '{}'", c.name, state::current().symbols.text(name)));
    }
    switch (manager_kind(manager)) {
    case Manager::LocalContext:
        return is_enter(name) ? modules::enter_local_context(manager)
                              : modules::exit_local_context(manager);
    case Manager::Suppress:
        if (is_enter(name)) return Value();
        return suppress(manager, args);
    case Manager::NullContext: {
        if (!is_enter(name)) return Value::from_bool(false);
        // `nullcontext(x)` gives x to the `as` target; without a stored result the target gets
        // None.
        const Value* result = attribute(manager, "enter_result");
        return result ? *result : Value();
    }
    case Manager::Generator: return generator_manager(manager, name, args);
    case Manager::RedirectStdout: return redirect_stdout(manager, name);
    case Manager::None: break;
    }
    return Value();
}

} // namespace quorvane::eval
