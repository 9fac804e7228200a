// The state snapshot: the interpreter's variables and user classes as a versioned blob (the
// format number as 4 little-endian bytes, then compact JSON), and the import that validates
// such a blob and replaces the variables and classes with its contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::state {
class InterpreterState;
}

namespace quorvane::snapshot {

inline constexpr std::uint32_t STATE_FORMAT_VERSION = 16;
// No blob beyond this size is imported, so none beyond it is written either.
inline constexpr std::size_t IMPORT_LIMIT = 16'777'216;

// The blob; RuntimeError "failed to serialize state: {}" when a value cannot be written.
Result<std::string> export_state(state::InterpreterState& s);
// Replaces the variables and classes by the blob's. Every check runs on a state built aside,
// so a refused blob leaves the state as it was.
Result<void> import_state(state::InterpreterState& s, std::string_view blob);

} // namespace quorvane::snapshot
