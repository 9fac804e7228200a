// The registry the method files fill: for each kind, the method function of each name.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "eval/functions/method_dispatch.hpp"
#include "eval/mapping_read.hpp"
#include "objects/sequence_view.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::value {
struct DictBody;
} // namespace quorvane::value

namespace quorvane::eval::functions::methods {

class MethodTable {
public:
    void add(Kind kind, Symbol name, MethodFn fn);
    void add(std::initializer_list<Kind> kinds, Symbol name, MethodFn fn) {
        for (Kind k : kinds) add(k, name, fn);
    }
    MethodFn find(Kind kind, Symbol name) const;
    // The functions, PREDEFINED_COUNT for each kind, the kinds in order.
    const MethodFn* rows() const { return &fns_[0][0]; }

private:
    MethodFn fns_[value::KIND_COUNT][sym::PREDEFINED_COUNT] = {};
};

// Each method file adds its kinds' methods.
void add_dunder_methods(MethodTable& t);
void add_str_methods(MethodTable& t);
void add_list_methods(MethodTable& t);
void add_tuple_methods(MethodTable& t);
void add_dict_methods(MethodTable& t);
void add_set_methods(MethodTable& t);
void add_int_methods(MethodTable& t);
void add_float_methods(MethodTable& t);
void add_bytes_methods(MethodTable& t);
void add_deque_methods(MethodTable& t);
void add_collection_state_methods(MethodTable& t);
void add_counter_methods(MethodTable& t);
void add_defaultdict_methods(MethodTable& t);
void add_complex_methods(MethodTable& t);
void add_range_methods(MethodTable& t);
void add_slice_methods(MethodTable& t);
void add_chainmap_methods(MethodTable& t);
void add_stringio_methods(MethodTable& t);
void add_stream_methods(MethodTable& t);
void add_size_methods(MethodTable& t);
void add_memoryview_methods(MethodTable& t);
void add_array_methods(MethodTable& t);
void add_hash_digest_methods(MethodTable& t);
void add_generator_methods(MethodTable& t);
void add_exception_methods(MethodTable& t);

// Whether the exception has the builtin method `name` (split, subgroup and derive only on
// groups).
bool exception_has_method(const Value& exception, Symbol name);
void add_lru_cache_methods(MethodTable& t);
void add_decimal_methods(MethodTable& t);
void add_date_methods(MethodTable& t);
void add_fraction_methods(MethodTable& t);
void add_iterator_methods(MethodTable& t);
void add_re_methods(MethodTable& t);
// Whether the builtin iterator has the method `name` (__length_hint__ only where CPython's
// iterator of its type has one; __await__ on the steps of async generators only, not on a
// coroutine's __await__ iterator).
bool iterator_has_method(const Value& it, Symbol name);

// Identity first, then Python equality, as CPython's sequences compare an item with the one
// sought (count, index, remove).
Result<bool> same_or_equal(const Value& a, const Value& b);
// The bytes a memoryview shows (ValueError once it is released).
Result<std::string_view> viewed_bytes(const Value& view);

// Dict helpers the other mapping kinds share: KeyError(key) raised, and a shallow copy keeping
// the kind (and a defaultdict's factory).
std::unexpected<EvalError> raise_key_error(const Value& key);
Result<Value> copy_dict(const Value& self);
// The (key, value) pairs of a mapping argument of dict.update (a dict, a ChainMap, an object
// with keys()), read whole as `read` says; none for any other value.
Result<std::optional<std::vector<std::pair<Value, Value>>>>
mapping_pairs(const Value& other, MappingRead read = MappingRead::Merge);
// Stores the (key, value) pairs of an iterable of pairs into `d` as the walk gives them, one
// operation each, as CPython's update does: the pairs before a failing one stay. `unpacked`:
// each item unpacked into two as `for key, value in other` does (OrderedDict's update), with the
// errors of that unpacking.
Result<void> store_pairs(value::DictBody& d, const Value& pairs, bool unpacked = false);
// Stores the keywords of a call of update(), dict() or a constructor of a dict kind into `self`
// as CPython does: gathered in a dict of their own first, then merged as that dict.
Result<void> merge_keywords(const Value& self, std::span<const Kwarg> keywords);
namespace detail {
Result<std::span<const Value>> gathered_update_element(const Value& item, std::size_t index,
                                                       std::optional<std::vector<Value>>& gathered);
}
// Element `index` of a dict update sequence as its key and value: a tuple or a list (what zip
// and items() give) read in place, another iterable gathered into `gathered`. TypeError "cannot
// convert dictionary update sequence element #{} to a sequence" when it cannot be iterated,
// ValueError when it is no pair.
inline Result<std::span<const Value>> update_element(const Value& item, std::size_t index,
                                                     std::optional<std::vector<Value>>& gathered) {
    if (item.is(Kind::Tuple) || item.is(Kind::List)) [[likely]] {
        const std::span<const Value> pair = value::sequence_view(item);
        if (pair.size() == 2) [[likely]]
            return pair;
    }
    return detail::gathered_update_element(item, index, gathered);
}

} // namespace quorvane::eval::functions::methods
