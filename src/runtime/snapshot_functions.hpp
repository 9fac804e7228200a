// Functions and lambdas in the snapshot: a record of the definition's source, its parameters
// with their evaluated defaults, and the values of its closure cells. The import parses the
// source again and makes a function object from it, with new cells holding those values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::value {
struct FunctionObject;
struct CellObject;
} // namespace quorvane::value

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
    // The ids of the closure's cells that other functions share, by cell name.
    std::vector<std::pair<std::string, std::uint64_t>> cell_ids;
    // The name the source's def statement must bind; none in blobs that did not record it,
    // where that is the variable's name.
    std::optional<std::string> def_name;
    // The __name__ of a class's function when it is not its def's (functools.wraps).
    std::optional<std::string> own_name;
    // The class whose private names the source's were rewritten for; empty outside one.
    std::string private_class;
    std::vector<std::string> kwonly_names; // of the record, for its keyword-only defaults
    std::vector<Value> kw_default_values;  // None where there is none (`kw_has_default` false)
    std::vector<bool> kw_has_default;
};

// Reads a record into a function object of `kind` whose body is not there yet; the import
// builds it with `build_function` once every check has passed.
Result<Value> read_function_record(ValueReader& r, Kind kind);

// The key a lambda is known by in messages: "__lambda_{}" with its number.
std::string lambda_id(const Value& lambda);

// The cells made so far for the cell ids of the records.
using SharedCells = std::unordered_map<std::uint64_t, value::Ref<value::CellObject>>;

// Parses the pending function's source and completes the object: the definition, its code, its
// defaults and its cells. `name` is the variable that holds it (a module function) or the
// record's name; the checks and texts follow `role`.
Result<void> build_function(PendingFunction& pending, SourceRole role, std::string_view name,
                            SharedCells& cells);

} // namespace quorvane::snapshot
