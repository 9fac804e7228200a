// The state snapshot: the interpreter's variables and user classes as a versioned blob (the
// format number as 4 little-endian bytes, then compact JSON), and the import that validates
// such a blob and replaces the variables and classes with its contents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::state {
class InterpreterState;
}
namespace quorvane::ast {
struct Tree;
}

namespace quorvane::snapshot {

inline constexpr std::uint32_t STATE_FORMAT_VERSION = 16;
// No blob beyond this size is imported, so none beyond it is written either.
inline constexpr std::size_t IMPORT_LIMIT = 16'777'216;
// The most values a tuple or frozenset may hold counted as written out, each shared part as
// often as it occurs: hashing and comparing walk them so, and an import walks what it reads.
inline constexpr std::uint64_t MAX_UNFOLDED_ITEMS = IMPORT_LIMIT / 4;

// The blob; RuntimeError "failed to serialize state: {}" when a value cannot be written.
Result<std::string> export_state(state::InterpreterState& s);
// Replaces the variables and classes by the blob's. Every check runs on a state built aside,
// so a refused blob leaves the state as it was. Each function is parsed again into a syntax
// tree of its own, charged tree_charge() of it before the state is replaced, as a run's tree
// is charged while its functions live: `trees` receives them once charged (even when a later
// step fails), for the caller to credit once no function reaches them.
Result<void> import_state(state::InterpreterState& s, std::string_view blob,
                          std::vector<std::shared_ptr<const ast::Tree>>& trees);

// What a syntax tree is charged while a function of it lives: its nodes and its text (the
// compiled nodes of its bodies are charged as they are made). The room its last chunk has left
// is not counted, so a function's tree of its own is charged about its share of a run's tree.
std::uint64_t tree_charge(const ast::Tree& tree);

} // namespace quorvane::snapshot
