// The snapshot's value writer (see snapshot_write.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::state {
class InterpreterState;
}
namespace quorvane::value {
class AttrMap;
struct DictBody;
struct SetBody;
struct DecimalObject;
struct Object;
} // namespace quorvane::value

namespace quorvane::snapshot {

// The user classes a writer met in the values it wrote, each once, and the key each goes by:
// its name for the first class of that name, a generated key for later ones and for dotted
// names (dotted keys are library classes).
struct SeenClasses {
    std::vector<Value> list;
    std::unordered_map<const value::Object*, std::string> keys;
    std::unordered_set<std::string> taken;
};

// The mutable bodies, instances and iterators that the variables hold in more than one place,
// so that an import makes one of each again: a counting pass finds them, and the writing pass
// writes the first occurrence of each as {"Shared":[id,value]} and every later one as {"Ref":id}.
struct SharedBodies {
    bool counting = true;
    std::unordered_map<const void*, std::uint32_t> count;
    std::unordered_map<const void*, std::uint32_t> ids;
    // The kind each body was met as (a dict view's dict is written as that kind), and the
    // bodies whose contents were counted.
    std::unordered_map<const void*, Kind> kinds;
    std::unordered_set<const void*> counted;
    // The tuples and frozensets written so far and how many values each holds written out.
    std::unordered_map<const void*, std::uint64_t> unfolded;
};

// The kinds whose identity a program can observe (through a change made in one place, `is`, or
// an attribute): written once with a sharing tag wherever the variables hold them again.
bool is_shareable(const Value& v);
// Among them, the immutable values whose identity `is` sees: each NaN made, each timezone a
// constructor made, and the values held on the heap (inline ones are one object exactly when
// their bits are). They hold no values of their own, so sharing them cannot make a graph
// larger than the blob.
bool is_shared_leaf(const Value& v);
// The kinds of those values (an import may make one inline that was written from the heap).
bool is_shared_leaf_kind(Kind kind);

// How many values a tuple or frozenset holds written out, each shared part as often as it
// occurs: 1 for each item but the tuples and frozensets whose figures `sizes` holds.
std::uint64_t unfolded_size(const Value& v,
                            const std::unordered_map<const void*, std::uint64_t>& sizes);

class ValueWriter {
public:
    ValueWriter(state::InterpreterState& state, std::string& output) : s(state), out(output) {}

    // One value in its tagged form.
    Result<void> value(const Value& v);
    // A dict key in the key form; `hash` is the one stored with it.
    Result<void> key(const Value& k, std::int64_t hash);
    // An attribute map as a map from names to values.
    Result<void> attr_map(const value::AttrMap& attrs);
    // The key a class value is written by.
    std::string class_name(const Value& cls) const;
    // A map from names to values, in ascending byte order of the names.
    Result<void> name_map(const std::vector<std::pair<std::string, Value>>& entries);

    state::InterpreterState& s;
    std::string& out;
    SeenClasses* seen_classes = nullptr;
    // Set while the variables are written; values elsewhere are written in full.
    SharedBodies* shared = nullptr;
    // What the export has written elsewhere already, which counts against the import limit.
    std::size_t written_before = 0;
    // The ids given to closure cells that functions may share, for the whole export.
    std::unordered_map<const value::Object*, std::uint32_t>* cell_ids = nullptr;

private:
    // `key_hash` set: the value is a dict key or set item, written in the key form.
    Result<void> shared_value(const Value& v, const std::int64_t* key_hash = nullptr);
    Result<void> key_form(const Value& k, std::int64_t hash);
    Result<void> view_dict(const Value& view);
    Result<void> enter(const Value& v);
    void leave(const Value& v);
    Result<void> payload(const Value& v);
    void tag(std::string_view name);
    void bigint(const Value& v);
    void decimal_text(const value::DecimalObject& d);
    void decimal_key_text(const value::DecimalObject& d);
    void date_text(const Value& v);
    void time_text(std::int64_t us_of_day);
    Result<void> zone_fields(const Value& v);
    void zone_name_field(std::uint32_t name);
    void offset_fields(std::int64_t offset_us);
    Result<void> values(std::span<const Value> items);
    Result<void> dict_pairs(const value::DictBody& d);
    Result<void> set_items(const value::SetBody& body);
    Result<void> note_unfolded(const Value& v);
    Result<void> cache_entries(const value::DictBody& d);
    Result<void> keyword_map(const std::vector<std::pair<Value, Value>>& entries);
    Result<void> instance_record(const Value& v);
    Result<void> exception_record(const Value& v);
    Result<void> builtin_iterator_record(const Value& v);

    std::vector<const value::Object*> path_;
    std::uint32_t depth_ = 0;
};

} // namespace quorvane::snapshot
