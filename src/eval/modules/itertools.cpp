// itertools: the combinatoric iterators, computed when they are made into an iterator value of
// their own kind over the items, their size checked against the memory limit first. The
// endless count, cycle and argument-less repeat are builtin iterators; the lazy ones that read
// other iterators (chain, islice, groupby, tee, ...) are library classes (itertools_lazy).
#include <algorithm>
#include <cmath>

#include "eval/builtin_bases.hpp"
#include "eval/builtin_iterators.hpp"
#include "eval/eval.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/itertools_lazy.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

using value::LazyKind;

EvalError type_error(std::string message) {
    return value::raise_new(Exc::TypeError, std::move(message));
}

// An r argument: None for "all", else a non-negative int.
Result<std::optional<std::size_t>> length_arg(const std::optional<Value>& v) {
    if (!v || v->is_none()) return std::nullopt;
    const std::int64_t r = QV_TRY(functions::index_value(*v));
    if (r < 0) return value::raise_error(Exc::ValueError, "r must be non-negative");
    return static_cast<std::size_t>(r);
}

// Refuses results whose items alone would pass the memory limit, before they are made.
Result<void> room_for(double count, double width) {
    const double bytes = count * (24.0 + 16.0 * width);
    if (bytes > 1e18) return value::check_room(UINT64_MAX / 2);
    return value::check_room(static_cast<std::uint64_t>(bytes));
}

Result<Value> lazy(LazyKind kind, std::vector<Value> items) {
    return value::make_lazy(kind, std::move(items));
}

// product(*iterables, repeat=1): the rightmost element advancing first.
Result<Value> product(Args args) {
    std::int64_t repeat = 1;
    for (const Kwarg& k : args.keywords) {
        if (symbol_text(k.name) != "repeat")
            return fail(type_error(
                fill("'{}' is an invalid keyword argument for product()", symbol_text(k.name))));
        repeat = QV_TRY(functions::index_value(k.value));
        if (repeat < 0)
            return value::raise_error(Exc::ValueError, "repeat argument cannot be negative");
    }
    std::vector<std::vector<Value>> pools;
    for (const Value& it : args.positional) pools.push_back(QV_TRY(collect(it)));
    // The size is known before the pools are repeated: a huge repeat is refused, not built.
    double count = 1;
    for (const auto& p : pools) count *= std::pow(static_cast<double>(p.size()), repeat);
    if (count == 0) return lazy(LazyKind::Product, {});
    QV_TRY(room_for(count, pools.size() * static_cast<double>(repeat)));
    std::vector<std::vector<Value>> all;
    for (std::int64_t i = 0; i < repeat; ++i) all.insert(all.end(), pools.begin(), pools.end());
    std::vector<Value> items;
    std::vector<std::size_t> index(all.size(), 0);
    while (true) {
        std::vector<Value> t;
        for (std::size_t i = 0; i < all.size(); ++i) t.push_back(all[i][index[i]]);
        items.push_back(QV_TRY(value::make_tuple(std::move(t))));
        std::size_t i = all.size();
        while (i > 0 && ++index[i - 1] == all[i - 1].size()) index[--i] = 0;
        if (i == 0) break;
    }
    return lazy(LazyKind::Product, std::move(items));
}

Result<Value> tuple_of(const std::vector<Value>& pool, const std::vector<std::size_t>& index,
                       std::size_t r) {
    std::vector<Value> t;
    t.reserve(r);
    for (std::size_t i = 0; i < r; ++i) t.push_back(pool[index[i]]);
    return value::make_tuple(std::move(t));
}

// n choose k, in min(k, n - k) steps (k may be huge when n is not).
double binomial(std::size_t n, std::size_t k) {
    if (k > n) return 0;
    k = std::min(k, n - k);
    double out = 1;
    for (std::size_t i = 0; i < k; ++i)
        out = out * static_cast<double>(n - i) / static_cast<double>(i + 1);
    return out;
}

// permutations(iterable, r=None), in CPython's lexicographic order of positions.
Result<Value> permutations(Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "r"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("permutations", args, NAMES, 1, out));
    const std::vector<Value> pool = QV_TRY(collect(*out[0]));
    const std::size_t n = pool.size();
    const std::size_t r = QV_TRY(length_arg(out[1])).value_or(n);
    std::vector<Value> items;
    if (r > n) return lazy(LazyKind::Permutations, {});
    double count = 1;
    for (std::size_t i = 0; i < r; ++i) count *= static_cast<double>(n - i);
    QV_TRY(room_for(count, static_cast<double>(r)));
    std::vector<std::size_t> indices(n), cycles(r);
    for (std::size_t i = 0; i < n; ++i) indices[i] = i;
    for (std::size_t i = 0; i < r; ++i) cycles[i] = n - i;
    items.push_back(QV_TRY(tuple_of(pool, indices, r)));
    while (n > 0) {
        std::size_t i = r;
        for (; i-- > 0;) {
            if (--cycles[i] == 0) {
                std::rotate(indices.begin() + static_cast<std::ptrdiff_t>(i),
                            indices.begin() + static_cast<std::ptrdiff_t>(i) + 1, indices.end());
                cycles[i] = n - i;
            } else {
                std::swap(indices[i], indices[n - cycles[i]]);
                items.push_back(QV_TRY(tuple_of(pool, indices, r)));
                break;
            }
        }
        if (i == static_cast<std::size_t>(-1)) break;
    }
    return lazy(LazyKind::Permutations, std::move(items));
}

// combinations(iterable, r) and combinations_with_replacement(iterable, r).
Result<Value> combinations_of(std::string_view name, bool replace, Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "r"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args(name, args, NAMES, 2, out));
    const std::vector<Value> pool = QV_TRY(collect(*out[0]));
    const std::size_t n = pool.size();
    const std::size_t r = *QV_TRY(length_arg(out[1]));
    const LazyKind kind = replace ? LazyKind::CombinationsWithReplacement : LazyKind::Combinations;
    if ((!replace && r > n) || (replace && n == 0 && r > 0)) return lazy(kind, {});
    // One tuple of r items must fit before the count (and its index) is worked out.
    QV_TRY(room_for(1, static_cast<double>(r)));
    QV_TRY(room_for(replace ? binomial(n + r - 1, r) : binomial(n, r), static_cast<double>(r)));
    std::vector<std::size_t> index(r);
    for (std::size_t i = 0; i < r; ++i) index[i] = replace ? 0 : i;
    std::vector<Value> items;
    items.push_back(QV_TRY(tuple_of(pool, index, r)));
    while (true) {
        std::size_t i = r;
        while (i > 0 && index[i - 1] == (replace ? n - 1 : i - 1 + n - r)) --i;
        if (i == 0) break;
        --i;
        ++index[i];
        for (std::size_t j = i + 1; j < r; ++j) index[j] = replace ? index[i] : index[j - 1] + 1;
        items.push_back(QV_TRY(tuple_of(pool, index, r)));
    }
    return lazy(kind, std::move(items));
}

Result<Value> combinations(Args args) {
    return combinations_of("combinations", false, args);
}
Result<Value> combinations_with_replacement(Args args) {
    return combinations_of("combinations_with_replacement", true, args);
}

// repeat(object[, times]): without a count an endless builtin iterator.
Result<Value> repeat(Args args) {
    static constexpr std::string_view NAMES[] = {"object", "times"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("repeat", args, NAMES, 1, out));
    if (!out[1]) return make_repeat(*out[0]);
    const std::int64_t times = std::max<std::int64_t>(0, QV_TRY(functions::index_value(*out[1])));
    QV_TRY(room_for(static_cast<double>(times), 0));
    return lazy(LazyKind::Generator, std::vector<Value>(static_cast<std::size_t>(times), *out[0]));
}

// count(start=0, step=1) and cycle(iterable): endless builtin iterators.
Result<Value> count(Args args) {
    static constexpr std::string_view NAMES[] = {"start", "step"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("count", args, NAMES, 0, out));
    Value start = Value::from_int(0), step = Value::from_int(1);
    if (out[0]) start = *out[0];
    if (out[1]) step = *out[1];
    return make_count(std::move(start), std::move(step));
}

Result<Value> cycle(Args args) {
    QV_TRY(functions::no_keywords("cycle", args));
    if (args.positional.size() != 1)
        return fail(type_error(fill("cycle expected 1 argument, got {}", args.positional.size())));
    return make_cycle(args.positional[0]);
}

constexpr Function ITERTOOLS_FUNCTIONS[] = {
    {{"itertools", "product"}, product},
    {{"itertools", "permutations"}, permutations},
    {{"itertools", "combinations"}, combinations},
    {{"itertools", "combinations_with_replacement"}, combinations_with_replacement},
    {{"itertools", "repeat"}, repeat},
    {{"itertools", "count"}, count},
    {{"itertools", "cycle"}, cycle},
};

} // namespace

const Module ITERTOOLS_MODULE{"itertools", ITERTOOLS_FUNCTIONS, lazy_itertool};

} // namespace quorvane::eval::modules
