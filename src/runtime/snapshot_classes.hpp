// The snapshot's class table: every user class the state lists by name, written as a record of
// its methods, attributes and flags, and rebuilt on import.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::state {
class InterpreterState;
class Variables;
} // namespace quorvane::state

namespace quorvane::snapshot {

class ValueReader;
class ValueWriter;

// Gives the classes of the state's class table their keys first, so that they keep their names.
void key_table_classes(ValueWriter& w);
// The "classes" object of the state: a record for every class the writer's values named.
Result<void> write_classes(ValueWriter& w);

// The classes an import builds: one class object per key, made at its first mention (a value
// naming the class may come before its record) and filled from its record, whose "name" is the
// class's name.
class ClassTable {
public:
    explicit ClassTable(state::InterpreterState& s) : s_(s) {}
    Result<Value> named(std::string_view name);
    // Reads the "classes" object.
    Result<void> read(ValueReader& r);
    // Completes the classes once everything is read: their enum members.
    Result<void> finish();
    // Lists the classes of the blob in the state's class table, which is empty.
    void install(state::Variables& table);

private:
    Result<void> read_record(ValueReader& r, const std::string& key, const Value& cls);

    state::InterpreterState& s_;
    std::vector<std::pair<Value, std::vector<std::string>>> enum_member_names_;
    std::vector<std::pair<std::string, Value>> classes_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_set<std::string> recorded_; // the keys the blob's table lists
    std::vector<std::string> recorded_order_;
};

} // namespace quorvane::snapshot
