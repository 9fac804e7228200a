// What collections.ChainMap does with its maps, as CPython's ChainMap class does it: a lookup
// asks each map in turn, `in` each map, iteration and len() the keys of every map, writes go to
// the first map. Each map answers through its own protocol: a dict of a builtin kind directly,
// a nested ChainMap by these same rules, anything else (a dict subclass, a user Mapping, a
// UserDict, a mappingproxy, a value that is no mapping at all) through the evaluator's hooks,
// with whatever errors its own protocol raises. The maps are read anew at each step (user code
// run meanwhile may change them); each step holds its own references.
#pragma once

#include <optional>

#include "objects/error.hpp"

namespace quorvane::types {

// chain[key]: the first map's answer that raises no KeyError; nothing when none answers.
Result<std::optional<Value>> chain_lookup(const Value& chain, const Value& key);
// key in chain: `key in map` for each map.
Result<bool> chain_contains(const Value& chain, const Value& key);
// bool(chain): any(chain.maps), each map's own truth (a user __bool__ or __len__ run).
Result<bool> chain_truthy(const Value& chain);
// chain[key] = v: maps[0][key] = v.
Result<void> chain_store(const Value& chain, const Value& key, const Value& v);
// The KeyError of ChainMap's writes for a key the first map does not hold.
Result<void> not_in_first_map(const Value& key);
// del chain[key]: del maps[0][key], its KeyError worded for the first mapping.
Result<void> chain_delete(const Value& chain, const Value& key);
// A new dict of the chain's keys in its iteration order: keys as first seen walking the maps
// from the last to the first. The values are meaningless unless `with_values`, where each is
// chain[key] (the first map's value for maps that are plain dicts; a lookup otherwise).
Result<Value> chain_keys(const Value& chain, bool with_values = false);
// len(chain): the number of distinct keys of its maps, read as `set().union(*maps)` reads them,
// from the first map to the last (a nested chain by its iteration).
Result<std::int64_t> chain_size(const Value& chain);
// The chain's items as a new dict: chain_keys with the values.
inline Result<Value> chain_contents(const Value& chain) {
    return chain_keys(chain, true);
}

} // namespace quorvane::types
