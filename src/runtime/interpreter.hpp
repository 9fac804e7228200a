// The embeddable interpreter: one state, one run at a time. `execute` runs a script from
// source text to its captured output and, when it failed, one host-facing error.
#pragma once

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/value.hpp"
#include "runtime/interpreter_error.hpp"
#include "runtime/limits.hpp"

namespace quorvane::state {
class InterpreterState;
}
namespace quorvane::ast {
struct Tree;
}
namespace quorvane::tools {
class Tools;
struct ToolRun;
} // namespace quorvane::tools

namespace quorvane::interpreter {

inline constexpr std::size_t MAX_SOURCE_BYTES = 524'288;

struct InterpreterResponse {
    std::string stdout_text;
    std::optional<error::InterpreterError> error;
};

using InputVariables = std::vector<std::pair<std::string, Value>>;

class Interpreter {
public:
    explicit Interpreter(const Limits& limits = Limits(), const tools::Tools* tools = nullptr);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Runs `source`. Input variables are bound first (a binding that fails fails the run).
    // Values passed in must have been made under this interpreter's state (see `state`).
    // The run's tools are the interpreter's with `call_tools` on top; setting `cancelled`
    // stops the run at its next wait or limit check. `blocking_caller`: the run is a blocking
    // one that only its own host cancels (see tools::ToolRun).
    InterpreterResponse execute(std::string_view source, InputVariables inputs = {},
                                const tools::Tools* call_tools = nullptr,
                                std::shared_ptr<std::atomic<bool>> cancelled = nullptr,
                                bool blocking_caller = false);

    // A copy of the module variable, or none.
    std::optional<Value> get_variable(std::string_view name);
    // The module variable names that do not begin with "_", in binding order.
    std::vector<std::string> state_keys();
    std::uint64_t accounted_bytes();
    // The state snapshot: the variables and classes as a versioned blob, and their
    // replacement by a blob's (a refused blob changes nothing).
    std::expected<std::string, error::InterpreterError> export_state();
    std::expected<void, error::InterpreterError> import_state(std::string_view blob);

    // The state, for hosts that make values for it (under a `state::StateScope`).
    state::InterpreterState& state() { return *state_; }

private:
    // Binds the inputs, parses, analyses and runs the source; the error that ended it, if any.
    std::optional<error::InterpreterError> run_source(std::string_view source,
                                                      InputVariables& inputs, tools::ToolRun& run);

    // Brings the charge of the syntax trees up to date when a run ends: a tree no function
    // reaches any more is credited.
    void account_trees();
    // Keeps `tree`, charged `charged` bytes, among the charged trees; its compiled bodies are
    // charged as they are made.
    void keep_charged(const std::shared_ptr<const ast::Tree>& tree, std::uint64_t charged);

    // The syntax trees of the runs and of the functions an import built, with the compiled
    // nodes of their bodies, are charged from the moment they are built until no function
    // defined in them lives.
    struct ChargedTree {
        std::weak_ptr<const ast::Tree> tree;
        std::uint64_t charged;
        std::shared_ptr<std::uint64_t> compiled;
    };
    std::vector<ChargedTree> trees_;
    std::unique_ptr<state::InterpreterState> state_;
    const tools::Tools* tools_;
};

} // namespace quorvane::interpreter
