// Functions and lambdas in the snapshot: a record of the definition's source, its parameters
// with their evaluated defaults, and the values of its closure cells. The import parses the
// source again and makes a function object from it, with new cells holding those values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::value {
struct FunctionObject;
}

namespace quorvane::snapshot {

class ValueReader;
class ValueWriter;

// The record of a def (`Function`) or a lambda (`Lambda`); `name` overrides the record's name
// (the class and member name of a function a class holds).
Result<void> write_function_record(ValueWriter& w, const value::FunctionObject& fn,
                                   std::string_view name = {});

// How the import names a function whose source fails to parse or define it.
enum class SourceRole : std::uint8_t { ModuleFunction, Method, Lambda, Nested };

// A function read from a blob before its source is parsed again.
struct PendingFunction {
    SourceRole role = SourceRole::Nested;
    Value function;
    std::vector<std::pair<std::string, Value>> closure;
    std::vector<std::string> kwonly_names; // of the record, for its keyword-only defaults
    std::vector<Value> kw_default_values;  // None where there is none (`kw_has_default` false)
    std::vector<bool> kw_has_default;
};

// Reads a record into a function object of `kind` whose body is not there yet; the import
// builds it with `build_function` once every check has passed.
Result<Value> read_function_record(ValueReader& r, Kind kind);

// The key a lambda is known by in messages: "__lambda_{}" with its number.
std::string lambda_id(const Value& lambda);

// Parses the pending function's source and completes the object: the definition, its code, its
// defaults and its cells. `name` is the variable that holds it (a module function) or the
// record's name; the checks and texts follow `role`.
Result<void> build_function(PendingFunction& pending, SourceRole role, std::string_view name);

} // namespace quorvane::snapshot
