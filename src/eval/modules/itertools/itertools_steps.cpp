// The combinatoric steps work on the index lists in place. The lists are the instance's own
// attributes, which a script can reach and change, so each step checks their shape before it
// trusts an index.
#include "eval/modules/itertools/itertools_steps.hpp"

#include <algorithm>
#include <vector>

#include "eval/api/core.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::modules::itertools {

namespace {

std::unexpected<EvalError> out_of_place() {
    return raise_error(Exc::TypeError, "an itertools helper was called out of place");
}

// The arguments, of these kinds, or the refusal.
Result<void> shaped(const Args& args, std::initializer_list<Kind> kinds) {
    bool fits = args.keywords.empty() && args.positional.size() == kinds.size();
    for (std::size_t i = 0; fits && i < kinds.size(); ++i)
        fits = args.positional[i].is(kinds.begin()[i]);
    if (!fits) return out_of_place();
    return {};
}

// The ints of an index list, each below `bound`, as plain numbers.
Result<std::vector<std::int64_t>> indices_of(const Value& list, std::size_t bound) {
    const std::vector<Value>& items = value::list_body(list)->items;
    std::vector<std::int64_t> out;
    out.reserve(items.size());
    for (const Value& v : items) {
        if (!v.is(Kind::Int) || v.int_value() < 0 ||
            static_cast<std::uint64_t>(v.int_value()) >= bound)
            return out_of_place();
        out.push_back(v.int_value());
    }
    return out;
}

void store(const Value& list, const std::vector<std::int64_t>& indices) {
    std::vector<Value>& items = value::list_body(list)->items;
    for (std::size_t i = 0; i < indices.size(); ++i) items[i] = Value::from_int(indices[i]);
}

// The tuple of the pool's items at the first r indices.
Result<Value> pick(std::span<const Value> pool, const std::vector<std::int64_t>& indices,
                   std::size_t r) {
    std::vector<Value> out;
    out.reserve(r);
    for (std::size_t i = 0; i < r; ++i) out.push_back(pool[static_cast<std::size_t>(indices[i])]);
    return value::make_tuple(std::move(out));
}

Result<std::size_t> length_of(const Value& r, std::size_t most) {
    if (!r.is(Kind::Int) || r.int_value() < 0 || static_cast<std::uint64_t>(r.int_value()) > most)
        return out_of_place();
    return static_cast<std::size_t>(r.int_value());
}

} // namespace

Result<Value> next_product(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List}));
    const std::span<const Value> pools = value::tuple_items(args.positional[0]);
    std::vector<std::int64_t> indices = QV_TRY(indices_of(args.positional[1], SIZE_MAX));
    if (indices.size() != pools.size()) return out_of_place();
    for (const Value& pool : pools) {
        if (!pool.is(Kind::Tuple)) return out_of_place();
    }
    bool advanced = false;
    for (std::size_t i = pools.size(); i-- > 0 && !advanced;) {
        advanced = static_cast<std::size_t>(++indices[i]) < value::tuple_items(pools[i]).size();
        if (!advanced) indices[i] = 0;
    }
    if (!advanced) return Value();
    std::vector<Value> out;
    out.reserve(pools.size());
    for (std::size_t k = 0; k < pools.size(); ++k) {
        const auto items = value::tuple_items(pools[k]);
        if (static_cast<std::size_t>(indices[k]) >= items.size()) return out_of_place();
        out.push_back(items[static_cast<std::size_t>(indices[k])]);
    }
    store(args.positional[1], indices);
    return value::make_tuple(std::move(out));
}

Result<Value> next_permutation(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    std::vector<std::int64_t> indices = QV_TRY(indices_of(args.positional[1], n));
    std::vector<std::int64_t> cycles = QV_TRY(indices_of(args.positional[2], n + 1));
    const std::size_t r = QV_TRY(length_of(args.positional[3], n));
    if (indices.size() != n || cycles.size() != r) return out_of_place();
    for (std::size_t i = r; i-- > 0;) {
        if (cycles[i] < 1 || static_cast<std::size_t>(cycles[i]) > n - i) return out_of_place();
        if (--cycles[i] == 0) {
            std::rotate(indices.begin() + static_cast<std::ptrdiff_t>(i),
                        indices.begin() + static_cast<std::ptrdiff_t>(i) + 1, indices.end());
            cycles[i] = static_cast<std::int64_t>(n - i);
        } else {
            std::swap(indices[i], indices[n - static_cast<std::size_t>(cycles[i])]);
            store(args.positional[1], indices);
            store(args.positional[2], cycles);
            return pick(pool, indices, r);
        }
    }
    store(args.positional[1], indices);
    store(args.positional[2], cycles);
    return Value();
}

Result<Value> next_combination(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    std::vector<std::int64_t> indices = QV_TRY(indices_of(args.positional[1], n));
    const std::size_t r = QV_TRY(length_of(args.positional[2], n));
    if (indices.size() != r) return out_of_place();
    std::size_t i = r;
    while (i > 0 && static_cast<std::size_t>(indices[i - 1]) == i - 1 + n - r) --i;
    if (i == 0) return Value();
    --i;
    ++indices[i];
    for (std::size_t j = i + 1; j < r; ++j) indices[j] = indices[j - 1] + 1;
    store(args.positional[1], indices);
    return pick(pool, indices, r);
}

Result<Value> next_combination_with_replacement(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    std::vector<std::int64_t> indices = QV_TRY(indices_of(args.positional[1], n));
    const std::size_t r = QV_TRY(length_of(args.positional[2], SIZE_MAX));
    if (indices.size() != r) return out_of_place();
    if (r == 0) return Value();
    std::size_t i = r;
    while (i > 0 && static_cast<std::size_t>(indices[i - 1]) == n - 1) --i;
    if (i == 0) return Value();
    --i;
    const std::int64_t next = indices[i] + 1;
    for (std::size_t j = i; j < r; ++j) indices[j] = next;
    store(args.positional[1], indices);
    return pick(pool, indices, r);
}

} // namespace quorvane::eval::modules::itertools
