// The builtin exception classes, known by name, and their hierarchy as CPython defines it.
// Extend the table in exception_types.cpp; everything else (handler matching, isinstance on
// exception names) walks it through these functions.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "objects/value.hpp"

namespace quorvane::eval {

// The index of a builtin exception class by its name ("ValueError",
// "json.decoder.JSONDecodeError").
std::optional<std::uint16_t> find_exception_type(std::string_view name);
// The number of classes in the table and the name of entry `index`.
std::uint16_t exception_type_count();
std::string_view exception_type_name_at(std::uint16_t index);
// The `ExceptionType` value of entry `index`.
Value exception_type_value(std::uint16_t index);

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

} // namespace quorvane::eval
