// list.sort and sorted(): decorate with the keys, order stably with `<` only, undecorate.
// Binary insertion for short runs and merging above, as CPython's sort, so an unorderable
// pair fails naming its operands in CPython's order.
#include <algorithm>

#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;

namespace {

constexpr std::size_t INSERTION_LIMIT = 32;

struct Keyed {
    Value key;
    Value item;
};

Result<bool> less(const Keyed& a, const Keyed& b) {
    return element_order(CompareOp::Lt, a.key, b.key);
}

Result<void> insertion_sort(std::vector<Keyed>& v, std::size_t lo, std::size_t hi) {
    for (std::size_t i = lo + 1; i < hi; ++i) {
        // The rightmost place for v[i] among the sorted v[lo, i).
        std::size_t l = lo, r = i;
        while (l < r) {
            const std::size_t mid = l + (r - l) / 2;
            if (QV_TRY(less(v[i], v[mid])))
                r = mid;
            else
                l = mid + 1;
        }
        std::rotate(v.begin() + static_cast<std::ptrdiff_t>(l),
                    v.begin() + static_cast<std::ptrdiff_t>(i),
                    v.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    return {};
}

Result<void> merge(std::vector<Keyed>& v, std::vector<Keyed>& scratch, std::size_t lo,
                   std::size_t mid, std::size_t hi) {
    scratch.clear();
    std::size_t i = lo, j = mid;
    while (i < mid && j < hi) {
        // Take from the right run only when strictly less: equal keys keep their order.
        if (QV_TRY(less(v[j], v[i])))
            scratch.push_back(v[j++]);
        else
            scratch.push_back(v[i++]);
    }
    while (i < mid) scratch.push_back(v[i++]);
    while (j < hi) scratch.push_back(v[j++]);
    std::move(scratch.begin(), scratch.end(), v.begin() + static_cast<std::ptrdiff_t>(lo));
    return {};
}

} // namespace

Result<void> sort_values(std::vector<Value>& items, const Value& key, bool reverse) {
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (const Value& item : items) {
        if (key.is_none()) {
            keyed.push_back({item, item});
        } else {
            const Value arg[1] = {item};
            keyed.push_back({QV_TRY(value::current_heap()->hooks->call(key, Args{arg, {}})), item});
        }
    }
    if (reverse) std::reverse(keyed.begin(), keyed.end());
    const std::size_t n = keyed.size();
    for (std::size_t lo = 0; lo < n; lo += INSERTION_LIMIT)
        QV_TRY(insertion_sort(keyed, lo, std::min(n, lo + INSERTION_LIMIT)));
    std::vector<Keyed> scratch;
    for (std::size_t width = INSERTION_LIMIT; width < n; width *= 2) {
        for (std::size_t lo = 0; lo + width < n; lo += 2 * width)
            QV_TRY(merge(keyed, scratch, lo, lo + width, std::min(n, lo + 2 * width)));
    }
    if (reverse) std::reverse(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < n; ++i) items[i] = std::move(keyed[i].item);
    return {};
}

} // namespace quorvane::types
