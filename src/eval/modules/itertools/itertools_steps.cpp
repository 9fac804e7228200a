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

// The numbers of an index list: on the stack for the short lists of nearly every call, so a
// step allocates nothing but its tuple.
class Indices {
public:
    Indices() = default;
    Indices(const Indices&) = delete;
    Indices& operator=(const Indices&) = delete;
    void resize(std::size_t n) {
        if (n > INLINE) {
            heap_.resize(n);
            data_ = heap_.data();
        }
        size_ = n;
    }
    std::int64_t& operator[](std::size_t i) { return data_[i]; }
    std::int64_t operator[](std::size_t i) const { return data_[i]; }
    std::size_t size() const { return size_; }
    std::int64_t* begin() { return data_; }
    std::int64_t* end() { return data_ + size_; }

private:
    static constexpr std::size_t INLINE = 32;
    std::int64_t inline_[INLINE];
    std::vector<std::int64_t> heap_;
    std::int64_t* data_ = inline_;
    std::size_t size_ = 0;
};

// The ints of an index list, each below `bound`, as plain numbers.
Result<void> indices_of(const Value& list, std::size_t bound, Indices& out) {
    const std::vector<Value>& items = value::list_body(list)->items;
    out.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Value& v = items[i];
        if (!v.is(Kind::Int) || v.int_value() < 0 ||
            static_cast<std::uint64_t>(v.int_value()) >= bound)
            return out_of_place();
        out[i] = v.int_value();
    }
    return {};
}

// Writes the numbers back into the index list that indices_of read them from (of ints, as it
// found them): only those that changed.
void store(const Value& list, const Indices& indices) {
    std::vector<Value>& items = value::list_body(list)->items;
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (items[i].int_value() != indices[i]) items[i] = Value::from_int(indices[i]);
}

// The tuple of `count` items, each a copy of `item(i)`, gathered by address (on the stack when
// they are few), so nothing but the tuple is made.
template <typename F>
Result<Value> tuple_of(std::size_t count, F item) {
    constexpr std::size_t FEW = 32;
    if (count > FEW) {
        std::vector<const Value*> at(count);
        for (std::size_t i = 0; i < count; ++i) at[i] = &item(i);
        return value::make_tuple_gathered(at);
    }
    const Value* at[FEW];
    for (std::size_t i = 0; i < count; ++i) at[i] = &item(i);
    return value::make_tuple_gathered(std::span<const Value* const>(at, count));
}

// The tuple of the pool's items at the first r indices.
Result<Value> pick(std::span<const Value> pool, const Indices& indices, std::size_t r) {
    return tuple_of(r, [&](std::size_t i) -> const Value& {
        return pool[static_cast<std::size_t>(indices[i])];
    });
}

// Whether `v` is an int from 0 up to below `n`.
bool below(const Value& v, std::size_t n) {
    return v.is(Kind::Int) && v.int_value() >= 0 && static_cast<std::uint64_t>(v.int_value()) < n;
}

// Whether the first `r` items of an index list are ints below `n`.
bool listed_below(const std::vector<Value>& indices, std::size_t r, std::size_t n) {
    for (std::size_t i = 0; i < r; ++i)
        if (!below(indices[i], n)) return false;
    return true;
}

// The tuple of the pool's items at the first r indices of an index list, each checked first.
Result<Value> pick_listed(std::span<const Value> pool, const std::vector<Value>& indices,
                          std::size_t r) {
    if (!listed_below(indices, r, pool.size())) return out_of_place();
    return tuple_of(r, [&](std::size_t i) -> const Value& {
        return pool[static_cast<std::size_t>(indices[i].int_value())];
    });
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
    // The index list is stepped in place, each index checked against its pool first.
    std::vector<Value>& indices = value::list_body(args.positional[1])->items;
    if (indices.size() != pools.size()) return out_of_place();
    for (std::size_t k = 0; k < pools.size(); ++k) {
        if (!pools[k].is(Kind::Tuple) || !below(indices[k], value::tuple_items(pools[k]).size()))
            return out_of_place();
    }
    bool advanced = false;
    for (std::size_t i = pools.size(); i-- > 0 && !advanced;) {
        const std::int64_t next = indices[i].int_value() + 1;
        advanced = static_cast<std::size_t>(next) < value::tuple_items(pools[i]).size();
        indices[i] = Value::from_int(advanced ? next : 0);
    }
    if (!advanced) return Value();
    return tuple_of(pools.size(), [&](std::size_t k) -> const Value& {
        return value::tuple_items(pools[k])[static_cast<std::size_t>(indices[k].int_value())];
    });
}

Result<Value> next_permutation(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    // The two lists are stepped in place: each number is checked as it is read, and the
    // indices the tuple takes before it is made, so nothing but the step's changes is written.
    std::vector<Value>& indices = value::list_body(args.positional[1])->items;
    std::vector<Value>& cycles = value::list_body(args.positional[2])->items;
    const std::size_t r = QV_TRY(length_of(args.positional[3], n));
    if (indices.size() != n || cycles.size() != r) return out_of_place();
    for (std::size_t i = r; i-- > 0;) {
        const Value& cycle = cycles[i];
        if (!cycle.is(Kind::Int) || cycle.int_value() < 1 ||
            static_cast<std::uint64_t>(cycle.int_value()) > n - i)
            return out_of_place();
        const std::int64_t left = cycle.int_value() - 1;
        if (left == 0) {
            std::rotate(indices.begin() + static_cast<std::ptrdiff_t>(i),
                        indices.begin() + static_cast<std::ptrdiff_t>(i) + 1, indices.end());
            cycles[i] = Value::from_int(static_cast<std::int64_t>(n - i));
        } else {
            cycles[i] = Value::from_int(left);
            std::swap(indices[i], indices[n - static_cast<std::size_t>(left)]);
            return pick_listed(pool, indices, r);
        }
    }
    return Value();
}

Result<Value> next_combination(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    std::vector<Value>& indices = value::list_body(args.positional[1])->items;
    const std::size_t r = QV_TRY(length_of(args.positional[2], n));
    if (indices.size() != r) return out_of_place();
    // Checked as pick_listed checks them, before any is trusted.
    if (!listed_below(indices, r, n)) return out_of_place();
    std::size_t i = r;
    while (i > 0 && static_cast<std::size_t>(indices[i - 1].int_value()) == i - 1 + n - r) --i;
    if (i == 0) return Value();
    --i;
    const std::int64_t next = indices[i].int_value() + 1;
    for (std::size_t j = i; j < r; ++j) {
        const std::int64_t k = next + static_cast<std::int64_t>(j - i);
        if (k >= static_cast<std::int64_t>(n)) return out_of_place();
        if (indices[j].int_value() != k) indices[j] = Value::from_int(k);
    }
    return pick_listed(pool, indices, r);
}

Result<Value> next_combination_with_replacement(const Args& args) {
    QV_TRY(shaped(args, {Kind::Tuple, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::size_t n = pool.size();
    Indices indices;
    QV_TRY(indices_of(args.positional[1], n, indices));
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
