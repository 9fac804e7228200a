/*
 * Turns failures into the exception values a handler sees, decides whether an except clause
 * catches them, and links a later exception to the one it interrupted. A host error is converted
 * by its kind, usually with the line marker cut from its text. Matching validates the handler
 * first and then compares builtin kinds or user class identity. Links are written into the
 * exception object itself, so the first context recorded stays.
 */
#include "eval/exceptions/exceptions.hpp"
#include "eval/exceptions/exception_bases.hpp"

#include "eval/eval.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/generators.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::exceptions {

std::string_view strip_line_marker(std::string_view text) {
    const auto at = text.rfind(" (at line ");
    if (at == std::string_view::npos || !text.ends_with(')')) return text;
    return text.substr(0, at);
}

namespace {

// N of a message ending in " (at line N)"; 0 when it has no such marker.
std::uint32_t marked_line(std::string_view text) {
    const std::string_view rest = text.substr(strip_line_marker(text).size());
    std::uint32_t line = 0;
    for (const char c : rest) {
        if (c >= '0' && c <= '9') line = line * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return line;
}

} // namespace

Result<Value> caught_exception(const EvalError& failure) {
    if (failure.is_exception()) return failure.value();
    if (failure.is_error()) return interpreter_error_to_exception(failure.interpreter_error());
    return Value();
}

Result<Value> interpreter_error_to_exception(const error::InterpreterError& e) {
    using error::ErrorKind;
    switch (e.kind) {
    case ErrorKind::RuntimeError:
        return value::new_exception(Exc::RuntimeError, strip_line_marker(e.message));
    case ErrorKind::RecursionError:
        // The message holds what the check that was reached adds, if anything.
        return value::new_exception(Exc::RecursionError,
                                    "maximum recursion depth exceeded" + e.message);
    case ErrorKind::NameError:
        return value::new_exception(Exc::NameError, strip_line_marker(e.message));
    case ErrorKind::TypeError:
        return value::new_exception(Exc::TypeError, strip_line_marker(e.message));
    case ErrorKind::ValueError:
        return value::new_exception(Exc::ValueError, strip_line_marker(e.message));
    case ErrorKind::AttributeError:
        return value::new_exception(Exc::AttributeError, strip_line_marker(e.message));
    case ErrorKind::AssertionError:
        return value::new_exception(Exc::AssertionError, strip_line_marker(e.message));
    case ErrorKind::Exception: {
        // The type name must outlive the value: use the table's text when it is a builtin.
        const std::optional<Exc> kind = find_exc(e.name);
        Value type =
            kind ? exc_type_value(*kind) : QV_TRY(value::make_str(e.name, Kind::ExceptionType));
        Value message = QV_TRY(value::make_str(strip_line_marker(e.message)));
        Value args = QV_TRY(value::make_tuple({std::move(message)}));
        return value::new_exception_args(std::move(type), std::move(args));
    }
    case ErrorKind::LimitExceeded: {
        Value exception =
            QV_TRY(value::new_exception(Exc::Exception, strip_line_marker(e.display())));
        value::ExceptionObject& x = *value::exception_object(exception);
        x.from_limit = true;
        // The marker is cut from the exception's text above, so the line number is kept separately
        // here.
        x.stamped_line = marked_line(e.message);
        return exception;
    }
    case ErrorKind::ToolError:
    case ErrorKind::SyntaxError:
    case ErrorKind::SecurityError:
    case ErrorKind::StateFormat: break;
    }
    return value::new_exception(Exc::Exception, strip_line_marker(e.display()));
}

namespace {

// The class of an exception as a name in the builtin table, or a user class.
bool class_matches(const Value& exception, const Value& handler) {
    const value::ExceptionObject& e = *value::exception_object(exception);
    if (handler.is(Kind::ExceptionType)) {
        const std::optional<Exc> want = exc_of(handler);
        if (e.type.is(Kind::Class)) {
            const auto* c = e.type.as<value::ClassObject>();
            // A handler name outside the builtin table has no kind that a user class could derive
            // from.
            if (!want) return false;
            return class_derives_exception(*c, *want);
        }
        const std::optional<Exc> kind = exc_of(e.type);
        // Two kinds from the table compare by ancestry. If either name is unknown to the table,
        // equal names are the only match left.
        if (kind && want) return exc_derives(*kind, *want);
        return value::name_text(e.type) == value::name_text(handler);
    }
    // User classes match by identity, first the class itself and then the rest of its MRO. An
    // exception of a builtin class cannot match a user class.
    if (handler.is(Kind::Class) && e.type.is(Kind::Class)) {
        if (handler.same_payload(e.type)) return true;
        for (const Value& base : e.type.as<value::ClassObject>()->mro_rest) {
            if (handler.same_payload(base)) return true;
        }
    }
    return false;
}

} // namespace

bool is_exception_class(const Value& v) {
    return v.is(Kind::ExceptionType) ||
           (v.is(Kind::Class) && !class_exception_mro(*v.as<value::ClassObject>()).empty());
}

Result<bool> matches_handler(const Value& exception, const Value& handler) {
    // Every class of a tuple is checked before any is matched, as CPython does.
    const std::span<const Value> items =
        handler.is(Kind::Tuple) ? value::tuple_items(handler) : std::span<const Value>(&handler, 1);
    // A tuple nested in the tuple fails this check and raises TypeError. An empty tuple passes it
    // and catches nothing.
    for (const Value& h : items) {
        if (!is_exception_class(h))
            return value::raise_error(
                Exc::TypeError,
                "catching classes that do not inherit from BaseException is not allowed");
    }
    for (const Value& h : items) {
        if (class_matches(exception, h)) return true;
    }
    return false;
}

EvalError with_context(EvalError e, const Value& context) {
    // Host errors and control-flow signals hold no exception object to link, so they pass through
    // unchanged.
    if (e.is_exception() && e.value().is(Kind::Exception)) set_implicit_context(e.value(), context);
    return e;
}

EvalError after_pending(const EvalError& pending, EvalError later) {
    const auto is_limit = [](const EvalError& e) {
        return e.is_error() && e.interpreter_error().kind == error::ErrorKind::LimitExceeded;
    };
    // Both have to be exceeded limits for the earlier one to win; a ValueError raised after a
    // limit leaves in its place.
    return is_limit(pending) && is_limit(later) ? pending : later;
}

// Success means only that the block itself did not fail, so the caller still has to pass on a
// failed `r`. A control-flow signal from the block counts as a failure here and replaces `r` as
// well.
Result<void> run_finally(Frame& f, ast::Span<ast::Stmt*> body, const Result<void>& r) {
    // A generator body unwinding runs none of its code, finally blocks included.
    if (!r && functions::is_generator_unwind(r.error())) return {};
    auto out = eval_body(f, body);
    if (!out && !r) {
        if (r.error().is_exception() && out.error().is_exception() &&
            out.error().value().is(Kind::Exception))
            set_implicit_context(out.error().value(), r.error().value());
        return fail(after_pending(r.error(), std::move(out).error()));
    }
    return out;
}

void set_implicit_context(const Value& exception, const Value& context) {
    value::ExceptionObject& e = *value::exception_object(exception);
    // An exception that was its own context would send a walk along the chain round in a circle.
    if (exception.same_payload(context) || !e.context.is_none()) return;
    e.context = context;
}

} // namespace quorvane::eval::exceptions
