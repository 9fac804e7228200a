// Host tools as the interpreter knows them: the interface a host tool implements, the entry
// of a registered tool and the registry of a run.
//
// A call is done in two steps so that sandbox values never cross threads: `prepare` runs on
// the run's thread and turns the arguments into the host's own objects; the prepared call then
// runs on the run's thread (a sequential tool) or on the worker pool (a parallel one), and
// `finish`, back on the run's thread, turns its answer into new values.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "objects/error.hpp"
#include "tools/wait.hpp"

namespace quorvane::tools {

// A tool's failure, in the tool's own words.
struct ToolError {
    std::string message;
    // A failure of the run itself while the call was prepared (its arguments passed the run's
    // limits as they were converted): the run ends with it instead of a tool error.
    std::optional<EvalError> run_failure = std::nullopt;
};

// The arguments of one call by name: positional ones as "arg0", "arg1", ..., then keywords.
using ToolArguments = std::vector<std::pair<std::string, Value>>;

// The tool's answer: a value or its failure.
using ToolAnswer = std::expected<Value, ToolError>;

// One call, prepared: it holds no sandbox value.
class ToolCall {
public:
    virtual ~ToolCall() = default;
    // Runs the call on the current thread. A wait for the tool's answer (a coroutine) ends at
    // `limit`; a call that ends so gives up its work.
    virtual WaitEnd run(const WaitLimit& limit) = 0;
    // After `run` gave Done, on the run's thread with the run's heap current: the answer as new
    // values. Fails only with a failure of the run itself (the memory limit).
    virtual Result<ToolAnswer> finish() = 0;
    // After `run` gave Done: about how many bytes the answer holds until `finish` takes it.
    virtual std::uint64_t held_bytes() const { return 0; }
};

// A host tool. May be used from any thread, also concurrently.
class ToolHandler {
public:
    virtual ~ToolHandler() = default;
    // On the run's thread: the call with its arguments taken over.
    virtual std::expected<std::unique_ptr<ToolCall>, ToolError> prepare(ToolArguments args) = 0;
};

struct ToolDefinition {
    std::shared_ptr<ToolHandler> handler; // shared by every copy of the definition
    bool parallelizable = false;          // runs concurrently and gives a pending result
};

class Tools {
public:
    // The refusal text for a name no tool may have (a blocked builtin), or none.
    static std::optional<std::string> check_name(std::string_view name);
    // Registers `definition` under `name`, replacing an earlier one; the refusal text for a
    // blocked name, which leaves the registry unchanged.
    std::optional<std::string> try_insert(std::string_view name, ToolDefinition definition);
    // This registry's entries with `other`'s on top (the later wins); names are not checked
    // again.
    Tools merged_with(const Tools& other) const;
    bool contains_key(std::string_view name) const { return get(name) != nullptr; }
    const ToolDefinition* get(std::string_view name) const;
    bool empty() const { return entries_.empty(); }
    template <typename F>
    void for_each_name(F&& fn) const {
        for (const auto& entry : entries_) fn(std::string_view(entry.first));
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, ToolDefinition, NameHash, std::equal_to<>> entries_;
};

} // namespace quorvane::tools
