/*
 * Makes OSErrors and fills in their fields. construct_os_error settles the class through
 * errno_class, cuts the arguments down to what args should show, and then has set_fields store the
 * fields from the full list; init_os_error repeats the last two steps on an existing exception and
 * leaves its class alone. Both rely on has_filename, whose answer depends on the class, so the
 * class must be final before it is asked.
 */
#include "eval/exceptions/exception_os_error.hpp"

#include <utility>

#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::exceptions {

namespace {

// The errno values of Linux that CPython maps to OSError subclasses.
constexpr std::pair<std::int64_t, Exc> ERRNO_CLASSES[] = {
    {1, Exc::PermissionError},        {2, Exc::FileNotFoundError},
    {3, Exc::ProcessLookupError},     {4, Exc::InterruptedError},
    {10, Exc::ChildProcessError},     {11, Exc::BlockingIOError},
    {13, Exc::PermissionError},       {17, Exc::FileExistsError},
    {20, Exc::NotADirectoryError},    {21, Exc::IsADirectoryError},
    {32, Exc::BrokenPipeError},       {103, Exc::ConnectionAbortedError},
    {104, Exc::ConnectionResetError}, {108, Exc::BrokenPipeError},
    {110, Exc::TimeoutError},         {111, Exc::ConnectionRefusedError},
    {114, Exc::BlockingIOError},      {115, Exc::BlockingIOError},
};

bool is_exactly(const Value& type, Exc kind) {
    return type.is(Kind::ExceptionType) && exc_of(type) == kind;
}

// Only OSError itself is remapped, so FileNotFoundError and user classes keep their class whatever
// the code. A bool counts as its number: OSError(True, 'm') finds 1 and becomes PermissionError;
// an unlisted code leaves `type`.
Value errno_class(const Value& type, const Value& code) {
    if (!is_exactly(type, Exc::OSError) || !(code.is(Kind::Int) || code.is(Kind::Bool)))
        return type;
    const std::int64_t n = code.is(Kind::Bool) ? code.bool_value() : code.int_value();
    for (const auto& [number, kind] : ERRNO_CLASSES) {
        if (number == n) return exc_type_value(kind);
    }
    return type;
}

// A filename is given as the third argument, unless None (or, for BlockingIOError, a number:
// the count of characters written).
bool has_filename(const Value& type, std::span<const Value> args) {
    if (args.size() < 3 || args.size() > 5 || args[2].is_none()) return false;
    const Value& third = args[2];
    return !(is_exactly(type, Exc::BlockingIOError) &&
             (third.is(Kind::Int) || third.is(Kind::Bool) || third.is(Kind::Float)));
}

Result<void> set_fields(const Value& exception, std::span<const Value> args) {
    // Outside two to five arguments no field is touched, so a repeated __init__ leaves the earlier
    // ones.
    if (args.size() < 2 || args.size() > 5) return {};
    QV_TRY(exception_set_attribute(exception, SYM_errno, args[0]));
    QV_TRY(exception_set_attribute(exception, SYM_strerror, args[1]));
    if (!has_filename(value::exception_object(exception)->type, args)) return {};
    QV_TRY(exception_set_attribute(exception, SYM_filename, args[2]));
    // args[3] is skipped: the second filename comes fifth, and counts only when there is a first.
    if (args.size() == 5 && !args[4].is_none())
        QV_TRY(exception_set_attribute(exception, SYM_filename2, args[4]));
    return {};
}

} // namespace

bool is_os_error_class(const Value& type) {
    if (type.is(Kind::Class))
        return class_derives_exception(*type.as<value::ClassObject>(), Exc::OSError);
    if (!type.is(Kind::ExceptionType)) return false;
    const std::optional<Exc> kind = exc_of(type);
    return kind && exc_derives(*kind, Exc::OSError);
}

bool made_by_os_error(const Value& type) {
    if (!type.is(Kind::Class)) return is_os_error_class(type);
    // The first builtin exception class along the MRO gives __new__ and __init__:
    // class E(ValueError, OSError) is made as a ValueError.
    const std::vector<Exc>& mro = class_exception_mro(*type.as<value::ClassObject>());
    // An empty MRO means no builtin exception base, and front() must not be read then.
    return !mro.empty() && exc_derives(mro.front(), Exc::OSError);
}

Result<Value> construct_os_error(const Value& type, std::span<const Value> args) {
    const Value cls = args.size() >= 2 && args.size() <= 5 ? errno_class(type, args[0]) : type;
    // The test uses `cls`, not `type`: OSError(11, 'm', 5) has become a BlockingIOError, so 5 is a
    // count and stays in args, whereas OSError(2, 'm', 'f') keeps (2, 'm') and 'f' goes to
    // filename.
    const std::span<const Value> kept = has_filename(cls, args) ? args.first(2) : args;
    Value exception = QV_TRY(value::new_exception_args(cls, QV_TRY(value::make_tuple(kept))));
    QV_TRY(set_fields(exception, args));
    return exception;
}

Result<void> init_os_error(const Value& exception, std::span<const Value> args) {
    value::ExceptionObject& e = *value::exception_object(exception);
    e.args = QV_TRY(value::make_tuple(has_filename(e.type, args) ? args.first(2) : args));
    return set_fields(exception, args);
}

} // namespace quorvane::eval::exceptions
