/*
 * Holds the builtin exception hierarchy as a constant table and answers name, index and ancestry
 * questions by scanning it. A class is known by its name or by its row number, and the number
 * found for a name is what the name and value accessors take. Rows refer to their parents by text,
 * so the ancestry test looks each parent up again as it climbs. Aliases sit in a separate list
 * that the name lookups do not consult.
 */
#include "eval/exception_types.hpp"

#include <array>

namespace quorvane::eval {

namespace {

// Parents are matched by exact text: each one must equal the `name` of another row, or the climb
// stops there and reports no further ancestors.
struct ExceptionTypeInfo {
    std::string_view name;
    std::string_view parent; // empty for BaseException
    // Further bases, searched after the first (ExceptionGroup is also an Exception).
    std::string_view other_parents[2] = {};
};

// CPython's builtin exception hierarchy, parents before children.
constexpr ExceptionTypeInfo TABLE[] = {
    {"BaseException", ""},
    {"BaseExceptionGroup", "BaseException"},
    {"GeneratorExit", "BaseException"},
    {"KeyboardInterrupt", "BaseException"},
    {"SystemExit", "BaseException"},
    {"Exception", "BaseException"},
    {"ArithmeticError", "Exception"},
    {"FloatingPointError", "ArithmeticError"},
    {"OverflowError", "ArithmeticError"},
    {"ZeroDivisionError", "ArithmeticError"},
    {"AssertionError", "Exception"},
    {"AttributeError", "Exception"},
    {"BufferError", "Exception"},
    {"EOFError", "Exception"},
    {"ExceptionGroup", "BaseExceptionGroup", {"Exception"}},
    {"ImportError", "Exception"},
    {"ModuleNotFoundError", "ImportError"},
    {"LookupError", "Exception"},
    {"IndexError", "LookupError"},
    {"KeyError", "LookupError"},
    {"MemoryError", "Exception"},
    {"NameError", "Exception"},
    {"UnboundLocalError", "NameError"},
    {"OSError", "Exception"},
    {"BlockingIOError", "OSError"},
    {"ChildProcessError", "OSError"},
    {"ConnectionError", "OSError"},
    {"BrokenPipeError", "ConnectionError"},
    {"ConnectionAbortedError", "ConnectionError"},
    {"ConnectionRefusedError", "ConnectionError"},
    {"ConnectionResetError", "ConnectionError"},
    {"FileExistsError", "OSError"},
    {"FileNotFoundError", "OSError"},
    {"InterruptedError", "OSError"},
    {"IsADirectoryError", "OSError"},
    {"NotADirectoryError", "OSError"},
    {"PermissionError", "OSError"},
    {"ProcessLookupError", "OSError"},
    {"TimeoutError", "OSError"},
    {"ReferenceError", "Exception"},
    {"RuntimeError", "Exception"},
    {"NotImplementedError", "RuntimeError"},
    {"RecursionError", "RuntimeError"},
    {"StopAsyncIteration", "Exception"},
    {"StopIteration", "Exception"},
    {"SyntaxError", "Exception"},
    {"IndentationError", "SyntaxError"},
    {"TabError", "IndentationError"},
    {"SystemError", "Exception"},
    {"TypeError", "Exception"},
    {"ValueError", "Exception"},
    {"UnicodeError", "ValueError"},
    {"UnicodeDecodeError", "UnicodeError"},
    {"UnicodeEncodeError", "UnicodeError"},
    {"UnicodeTranslateError", "UnicodeError"},
    {"Warning", "Exception"},
    {"BytesWarning", "Warning"},
    {"DeprecationWarning", "Warning"},
    {"EncodingWarning", "Warning"},
    {"FutureWarning", "Warning"},
    {"ImportWarning", "Warning"},
    {"PendingDeprecationWarning", "Warning"},
    {"ResourceWarning", "Warning"},
    {"RuntimeWarning", "Warning"},
    {"SyntaxWarning", "Warning"},
    {"UnicodeWarning", "Warning"},
    {"UserWarning", "Warning"},
    // Exceptions of the builtin modules, by their dotted names.
    {"re.error", "Exception"},
    {"statistics.StatisticsError", "ValueError"},
    {"json.decoder.JSONDecodeError", "ValueError"},
    {"binascii.Error", "ValueError"},
    {"decimal.DecimalException", "ArithmeticError"},
    {"decimal.Clamped", "decimal.DecimalException"},
    {"decimal.Inexact", "decimal.DecimalException"},
    {"decimal.Rounded", "decimal.DecimalException"},
    {"decimal.Subnormal", "decimal.DecimalException"},
    {"decimal.InvalidOperation", "decimal.DecimalException"},
    {"decimal.ConversionSyntax", "decimal.InvalidOperation"},
    {"decimal.DivisionImpossible", "decimal.InvalidOperation"},
    {"decimal.InvalidContext", "decimal.InvalidOperation"},
    {"decimal.DivisionUndefined", "decimal.InvalidOperation", {"ZeroDivisionError"}},
    {"decimal.DivisionByZero", "decimal.DecimalException", {"ZeroDivisionError"}},
    {"decimal.FloatOperation", "decimal.DecimalException", {"TypeError"}},
    {"decimal.Overflow", "decimal.Inexact", {"decimal.Rounded"}},
    {"decimal.Underflow", "decimal.Inexact", {"decimal.Rounded", "decimal.Subnormal"}},
    {"dataclasses.FrozenInstanceError", "AttributeError"},
};

// Other names of the same classes: `IOError is OSError`.
constexpr ExceptionTypeAlias ALIASES[] = {{"IOError", "OSError"}, {"EnvironmentError", "OSError"}};

// Rows are numbered with 16 bits, by position, so inserting a row shifts the index of every row
// after it.
constexpr std::uint16_t COUNT = sizeof(TABLE) / sizeof(TABLE[0]);

// Null for a name that has no row, which includes the aliases: "IOError" is not found here,
// "OSError" is.
const ExceptionTypeInfo* info(std::string_view name) {
    for (const ExceptionTypeInfo& t : TABLE) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

} // namespace

// The result is the row's position, valid for the accessors below. An alias gives no index until
// the caller has replaced it by its target.
std::optional<std::uint16_t> find_exception_type(std::string_view name) {
    for (std::uint16_t i = 0; i < COUNT; ++i) {
        if (TABLE[i].name == name) return i;
    }
    return std::nullopt;
}

std::span<const ExceptionTypeAlias> exception_type_aliases() {
    return ALIASES;
}

std::uint16_t exception_type_count() {
    return COUNT;
}

// The index is not checked: it must be below exception_type_count(), as the ones from
// find_exception_type are.
std::string_view exception_type_name_at(std::uint16_t index) {
    return TABLE[index].name;
}

// The value is made from the table's own text, a string literal that lives as long as the program.
Value exception_type_value(std::uint16_t index) {
    return Value::static_name(Kind::ExceptionType, TABLE[index].name);
}

// Gives the first base only: ExceptionGroup yields BaseExceptionGroup, and its further base
// Exception is not reported. Code that needs full ancestry has to use exception_type_issubclass.
std::string_view exception_type_parent(std::string_view name) {
    const ExceptionTypeInfo* t = info(name);
    return t ? t->parent : std::string_view();
}

// Climbs the first parents in a loop and recurses into the further ones at each row. For
// decimal.DivisionByZero against LookupError, the recursion tries ZeroDivisionError,
// ArithmeticError, Exception and BaseException without a match, then the loop climbs on from
// decimal.DecimalException and ends false at BaseException.
bool exception_type_issubclass(std::string_view name, std::string_view ancestor) {
    // The hierarchy is shallow (at most six steps); a second base is searched the same way.
    for (int steps = 0; steps < 16; ++steps) {
        // Compared before the lookup, so a name without a row still matches itself.
        if (name == ancestor) return true;
        const ExceptionTypeInfo* t = info(name);
        if (!t || t->parent.empty()) return false;
        // Further bases are tried before moving up, since the next round sees only the first
        // parent's row. ExceptionGroup against Exception succeeds only here: its first parents are
        // BaseExceptionGroup and BaseException. Unused slots are skipped because an empty name
        // would equal an empty `ancestor`.
        for (std::string_view other : t->other_parents) {
            if (!other.empty() && exception_type_issubclass(other, ancestor)) return true;
        }
        name = t->parent;
    }
    // Reached only when a chain of first parents outlasts the step limit. The longest in the
    // table, such as decimal.Overflow up to BaseException, has six names.
    return false;
}

} // namespace quorvane::eval
