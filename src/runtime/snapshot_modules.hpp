// What the snapshot keeps of the library modules' own state: the random module's generator,
// decimal's current context (or the precision and flags raised before one was made), the
// first weekday of calendar's module functions and the classes registered with the numbers and
// collections.abc ABCs.
// The blob's "modules" record holds each one that differs from a fresh interpreter's; a blob
// without the record, or without one of its fields, leaves that state as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::state {
class InterpreterState;
}

namespace quorvane::snapshot {

class ValueReader;
class ValueWriter;

struct ModuleState {
    std::optional<std::vector<std::uint32_t>> random_words;
    std::optional<Value> decimal_context;
    std::optional<std::uint32_t> decimal_precision;
    std::optional<std::uint32_t> decimal_flags;
    std::optional<Value> first_weekday;
    std::optional<Value> numbers_registrations;
    std::optional<Value> abc_registrations;
};

// Whether the state holds anything the record keeps.
bool has_module_state(const state::InterpreterState& s);
// The record, its values through `w` (so that they share bodies with the variables).
Result<void> write_module_state(ValueWriter& w);
Result<ModuleState> read_module_state(ValueReader& r);
// Gives the state what the record held; nothing fails but the memory limit.
Result<void> install_module_state(state::InterpreterState& s, ModuleState m);

} // namespace quorvane::snapshot
