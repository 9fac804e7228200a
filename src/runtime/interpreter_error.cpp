/*
 * Builds host-facing errors and turns them into text. Each factory sets the kind and just the
 * fields that kind uses, and display() later picks the same fields by kind, so a new kind needs
 * both sides to agree. stamp_line() changes the stored message, so it has to run before display()
 * for the line to show.
 */
#include "runtime/interpreter_error.hpp"

#include "text/fill.hpp"

namespace quorvane::error {

InterpreterError InterpreterError::with_message(ErrorKind kind, std::string message) {
    InterpreterError e;
    e.kind = kind;
    e.message = std::move(message);
    return e;
}

// The message stays empty, since display() makes this kind's text from the limit alone.
InterpreterError InterpreterError::recursion(std::uint32_t limit) {
    InterpreterError e;
    e.kind = ErrorKind::RecursionError;
    e.limit = limit;
    return e;
}

InterpreterError InterpreterError::tool(std::string tool_name, std::string message) {
    InterpreterError e;
    e.kind = ErrorKind::ToolError;
    e.name = std::move(tool_name);
    e.message = std::move(message);
    return e;
}

// The builtin type travels beside the text: display() prints just the type name and the message.
InterpreterError InterpreterError::exception(std::string type_name, std::string message,
                                             std::string builtin_type) {
    InterpreterError e;
    e.kind = ErrorKind::Exception;
    e.name = std::move(type_name);
    e.message = std::move(message);
    e.builtin_type = std::move(builtin_type);
    return e;
}

InterpreterError InterpreterError::state_format(std::uint32_t found, std::uint32_t expected) {
    InterpreterError e;
    e.kind = ErrorKind::StateFormat;
    e.found = found;
    e.expected = expected;
    return e;
}

InterpreterError InterpreterError::name_not_defined(std::string_view name) {
    return with_message(ErrorKind::NameError, fill("name '{}' is not defined", name));
}

std::string InterpreterError::display() const {
    switch (kind) {
    case ErrorKind::SyntaxError: return "SyntaxError: " + message;
    case ErrorKind::SecurityError: return "SecurityError: " + message;
    case ErrorKind::RuntimeError: return "RuntimeError: " + message;
    case ErrorKind::LimitExceeded: return "LimitExceeded: " + message;
    case ErrorKind::RecursionError:
        return fill("RecursionError: maximum recursion depth exceeded ({})", limit);
    case ErrorKind::ToolError: return fill("ToolError in '{}': {}", name, message);
    case ErrorKind::NameError: return "NameError: " + message;
    case ErrorKind::TypeError: return "TypeError: " + message;
    case ErrorKind::ValueError: return "ValueError: " + message;
    case ErrorKind::AttributeError: return "AttributeError: " + message;
    case ErrorKind::AssertionError: return "AssertionError: " + message;
    case ErrorKind::Exception: return fill("{}: {}", name, message);
    case ErrorKind::StateFormat:
        return fill("interpreter state format superseded: found version {}, expected {}; host "
                    "must restart from initial step",
                    found, expected);
    }
    // Every enumerator returns above, so only a kind value outside the enum gets here.
    return message;
}

void InterpreterError::stamp_line(std::uint32_t line) {
    // RecursionError and StateFormat never display their message, so a line added to it would be
    // lost. An Exception gets its line from the interpreter's outcome(), which writes it into the
    // text before building the error.
    switch (kind) {
    case ErrorKind::SyntaxError:
    case ErrorKind::RecursionError:
    case ErrorKind::Exception:
    case ErrorKind::StateFormat: return;
    default: break;
    }
    if (message.find("at line ") != std::string::npos) return;
    message += fill(" (at line {})", line);
}

} // namespace quorvane::error
