// Host-facing errors: the 13 kinds a run can end with, and their text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::error {

// The kind number is what the host binding switches on; the order is fixed.
enum class ErrorKind : std::uint8_t {
    SyntaxError = 0,
    SecurityError = 1,
    RuntimeError = 2,
    LimitExceeded = 3,
    RecursionError = 4,
    ToolError = 5,
    NameError = 6,
    TypeError = 7,
    ValueError = 8,
    AttributeError = 9,
    AssertionError = 10,
    Exception = 11,
    StateFormat = 12,
};

struct InterpreterError {
    ErrorKind kind = ErrorKind::RuntimeError;
    std::string message; // every kind but RecursionError and StateFormat
    std::string name;    // ToolError: the tool name; Exception: the exception type name
    // Exception: the builtin exception class the type is or derives from first ("ValueError"
    // for a class of the program deriving from it), so the host can tell its family.
    std::string builtin_type;
    std::uint32_t limit = 0;    // RecursionError: the depth limit that was hit
    std::uint32_t found = 0;    // StateFormat
    std::uint32_t expected = 0; // StateFormat
    // SyntaxError: where the source went wrong, a 1-based line and character column (0 when
    // not known), as CPython's SyntaxError has them.
    std::uint32_t line = 0;
    std::uint32_t column = 0;

    static InterpreterError with_message(ErrorKind kind, std::string message);
    static InterpreterError recursion(std::uint32_t limit);
    static InterpreterError tool(std::string tool_name, std::string message);
    static InterpreterError exception(std::string type_name, std::string message,
                                      std::string builtin_type = "Exception");
    static InterpreterError state_format(std::uint32_t found, std::uint32_t expected);
    // NameError "name '{}' is not defined".
    static InterpreterError name_not_defined(std::string_view name);

    // The text the host sees, such as "NameError: name 'x' is not defined".
    std::string display() const;

    // Appends " (at line {})" to the message of the kinds that carry a line, once: a message
    // that already holds "at line " keeps the innermost statement's line.
    void stamp_line(std::uint32_t line);
};

} // namespace quorvane::error
