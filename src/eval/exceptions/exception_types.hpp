// The builtin exception classes by name, for the classes that derive from them (a user class
// keeps its builtin base as a name) and for the names `IOError` and `EnvironmentError`. The
// table itself and the kinds are in objects/exception_kind.hpp.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "objects/exception_kind.hpp"

namespace quorvane::eval::exceptions {

// A second builtin name of a class of the table.
struct ExceptionTypeAlias {
    std::string_view name;
    std::string_view target;
};
std::span<const ExceptionTypeAlias> exception_type_aliases();

// The first base of the builtin class `name`; empty for BaseException and unknown names.
std::string_view exception_type_parent(std::string_view name);

// True when the builtin class `name` is `ancestor` or derives from it; an unknown name is a
// subclass of itself only.
bool exception_type_issubclass(std::string_view name, std::string_view ancestor);
bool exception_type_issubclass(std::string_view name, Exc ancestor);

// The builtin exception class `cls` is (an ExceptionType) or that a user class names as its
// builtin base, kept in the class once decided; nothing for other values.
std::optional<Exc> builtin_exception_kind(const Value& cls);
// exception_type_issubclass of that class.
bool exception_type_issubclass(const Value& cls, Exc ancestor);

} // namespace quorvane::eval::exceptions
