// The snapshot's value reader (see snapshot_read.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "objects/error.hpp"
#include "runtime/snapshot_functions.hpp"

namespace quorvane::state {
class InterpreterState;
}
namespace quorvane::value {
struct Object;
}

namespace quorvane::snapshot {

class JsonReader;

// The hashes a blob wrote for the instances read as keys and set items.
using WrittenHashes = std::unordered_map<const value::Object*, std::int64_t>;

// A coroutine read from a blob whose body never ran, and the call it is to be bound to.
struct PendingCoroutine {
    Value coroutine;
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> kwargs;
};

class ValueReader {
public:
    ValueReader(state::InterpreterState& state, JsonReader& json) : s(state), j(json) {}

    // One value in its tagged form, built with new bodies.
    Result<Value> value();
    // A dict key in the key form, with the hash to store it under.
    Result<std::pair<Value, std::int64_t>> key();
    // A map from names to values; a name given twice keeps its last value.
    Result<std::vector<std::pair<std::string, Value>>> name_map();

    // The class of a name: the one the blob's class table defines under it (made on first
    // mention, filled when the table is read).
    std::function<Result<Value>(std::string_view)> class_named;

    state::InterpreterState& s;
    JsonReader& j;
    // Every function read so far, to be built once the whole blob is read and checked.
    std::vector<PendingFunction> pending;
    // The instances and exceptions of user classes read so far, whose classes must agree with
    // them once the whole class table is read.
    std::vector<Value> made_with_class;
    // The instances read as dict keys or set items, which their classes must let be hashed.
    std::vector<Value> hashed_instances;
    std::vector<PendingCoroutine> pending_coroutines;
    WrittenHashes* written_hashes = nullptr;
    // The bodies read under their ids so far.
    std::unordered_map<std::uint64_t, Value> shared;
    // The tuples and frozensets read so far and how many values each holds written out, for
    // the whole import.
    std::unordered_map<const void*, std::uint64_t>* unfolded = nullptr;

private:
    // Files a list, dict or instance just made under the id of the sharing tag around it, so
    // that its contents may refer to it.
    Result<void> made(const Value& v);
    // {"Shared":[id,value]}, {"Ref":id} and {"Vars":instance}: one body read for every place
    // the export found it (`SharedBodies`), and an instance's vars() dict.
    Result<Value> shared_payload(std::string_view tag);
    Result<Value> payload(std::string_view kind);
    Result<Value> bigint();
    Result<Value> decimal_text(std::string_view text, int decimal_kind);
    // The key form of a decimal: its text, or Python's text of an infinity or a NaN.
    Result<Value> decimal_key(std::string_view text);
    Result<std::vector<Value>> values();
    // Refuses a tuple or frozenset holding more than MAX_UNFOLDED_ITEMS values written out.
    Result<Value> unfolded_within(Value v);
    // {"interned": text}: a str the exporting interpreter interned, interned again.
    Result<Value> interned_str();
    Result<Value> dict_into(Value dict);
    Result<Value> named_builtin(std::string_view kind, std::string name);
    Result<Value> instance_record();
    Result<Value> exception_record();
    Result<Value> builtin_iterator_record();
    Result<std::vector<std::pair<Value, Value>>> keyword_map();
    Result<Value> compiled_pattern(std::string_view pattern, std::int64_t flags);

    std::optional<std::uint64_t> shared_id_;
    // How many values the hashes of set items given as values walked through.
    std::uint64_t hashed_through_ = 0;
    std::optional<std::uint64_t> making_id_;
};

} // namespace quorvane::snapshot
