// Attributes of exception values: the fields every exception has (args, __cause__,
// __context__, __suppress_context__, __notes__, __traceback__), message and exceptions of
// groups, the OSError fields, the members of user exception classes, then the builtin exception
// methods.
#include "eval/exceptions/exceptions.hpp"

#include "eval/builtins/builtin_attributes.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exception_keywords.hpp"
#include "eval/exceptions/exception_os_error.hpp"
#include "eval/exceptions/exception_syntax_error.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::exceptions {

namespace {

// Only builds the error; callers wrap it in `fail` to return it.
EvalError no_attribute(const Value& e, Symbol name) {
    return value::raise_new(Exc::AttributeError,
                            fill("'{}' object has no attribute '{}'", value::type_name(e),
                                 state::current().symbols.text(name)));
}

// An exception class is refused here, as its kind is ExceptionType or Class: only an instance or
// None can be a cause or context.
bool is_cause_value(const Value& v) {
    return v.is_none() || v.is(Kind::Exception);
}

} // namespace

// The order of the steps decides which value wins. Stored attributes come first and so hide the
// defaults and methods further down. The names with a field of their own cannot be hidden by
// assignment, because exception_set_attribute sends them to their fields and not to `attrs`.
Result<Value> exception_get_attribute(const Value& exception, Symbol name) {
    value::ExceptionObject& e = *value::exception_object(exception);
    if (const Value* v = e.attrs.find(name)) return *v;
    if (name == SYM_args) return e.args;
    if (name == SYM___cause__) return e.cause;
    if (name == SYM___context__) return e.context;
    if (name == SYM___suppress_context__) return Value::from_bool(e.suppress_context);
    if (name == SYM___traceback__) return Value();
    if (name == SYM___notes__) {
        // None stands for notes never added, so the attribute is then missing. Assigning None to
        // __notes__ has the same effect.
        if (e.notes.is_none()) return fail(no_attribute(exception, name));
        return e.notes;
    }
    if (is_exception_group(exception)) {
        if (name == SYM_exceptions) return e.exceptions;
        if (name == SYM_message) {
            const auto args = value::tuple_items(e.args);
            return args.empty() ? Value() : args[0];
        }
    }
    // The OSError fields its arguments did not set.
    if ((name == SYM_errno || name == SYM_strerror || name == SYM_filename ||
         name == SYM_filename2) &&
        is_os_error_class(e.type))
        return Value();
    // These come after `attrs`, so they answer only for fields nobody has set; a name that is not
    // theirs falls through to the next step.
    if (std::optional<Value> unset = unset_keyword_attribute(exception, name)) return *unset;
    if (std::optional<Value> unset = unset_syntax_error_field(exception, name)) return *unset;
    // ImportError.__init__ keeps a single argument as msg.
    if (state::current().symbols.text(name) == "msg" &&
        exception_class_derives(e.type, Exc::ImportError)) {
        // Computed from the current args, so assigning args changes it too. One argument is given
        // back as it is; none, or two and more, give a default Value.
        const auto args = value::tuple_items(e.args);
        return args.size() == 1 ? args[0] : Value();
    }
    if (auto found = QV_TRY(builtins::builtin_data_attribute(exception, name)))
        return std::move(*found);
    // The value is the first of the current args: StopIteration(3) gives 3, and StopIteration() a
    // default Value.
    if (name == SYM_value && value::exception_type_name(e) == "StopIteration") {
        const auto args = value::tuple_items(e.args);
        return args.empty() ? Value() : args[0];
    }
    if (e.type.is(Kind::Class)) {
        auto r = classes::instance_get_attribute(exception, name);
        // The instance lookup's outcome stands, failure included, unless it failed for a name that
        // is a builtin exception method; that case goes on to the binding below.
        if (r || !functions::methods::exception_has_method(exception, name)) return r;
    }
    if (functions::methods::exception_has_method(exception, name) ||
        classes::has_builtin_class_method(exception, name))
        return value::make_bound_method(exception, Value(),
                                        std::string(state::current().symbols.text(name)));
    return fail(no_attribute(exception, name));
}

Result<void> exception_set_attribute(const Value& exception, Symbol name, Value v) {
    value::ExceptionObject& e = *value::exception_object(exception);
    if (name == SYM___cause__ || name == SYM___context__) {
        // Checked before either field is touched, so a refused value leaves the exception as it
        // was.
        if (!is_cause_value(v))
            return value::raise_error(Exc::TypeError,
                                      fill("exception {} must be None or derive from BaseException",
                                           name == SYM___cause__ ? "cause" : "context"));
        if (name == SYM___cause__) {
            e.cause = std::move(v);
            // Setting a cause also suppresses the context, even when the cause is None, as `raise
            // ... from None` needs. Setting __context__ leaves the flag alone.
            e.suppress_context = true;
        } else {
            e.context = std::move(v);
        }
        return {};
    }
    if (name == SYM___suppress_context__) {
        e.suppress_context = QV_TRY(truthy(v));
        return {};
    }
    if (name == SYM___traceback__) {
        if (!v.is_none())
            return value::raise_error(Exc::TypeError, "__traceback__ must be a traceback or None");
        // None is accepted but nothing is stored, as reads of __traceback__ give a default Value
        // regardless.
        return {};
    }
    if (name == SYM_args) {
        // Any other iterable is collected into a tuple, so a list [1, 2] is kept as (1, 2).
        // Readers such as `value` and `msg` rely on args being a tuple.
        e.args = v.is(Kind::Tuple) ? std::move(v) : QV_TRY(value::make_tuple(QV_TRY(collect(v))));
        return {};
    }
    if (name == SYM___notes__) {
        e.notes = std::move(v);
        return {};
    }
    // The object is charged for the change in size only. A new attribute named `code` adds its
    // value's inline size plus 4 for the name; replacing it adds the new size minus the old, which
    // may be negative.
    const Value* old = e.attrs.find(name);
    auto delta = static_cast<std::int64_t>(value::inline_size(v));
    if (old)
        delta -= static_cast<std::int64_t>(value::inline_size(*old));
    else
        delta += static_cast<std::int64_t>(state::current().symbols.text(name).size());
    // Charged before the map changes, so a refused charge leaves the attributes untouched.
    QV_TRY(value::recharge_object(&e, delta));
    // An exception's map does not count its names: a counted one stays from now on.
    state::current().symbols.pin(name);
    e.attrs.set(name, std::move(v));
    return {};
}

} // namespace quorvane::eval::exceptions
