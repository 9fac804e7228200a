// itertools: the combinatoric and filtering iterators. Each is computed when it is made into
// an iterator value of its own kind over the items; islice and takewhile read their input only
// as far as CPython's would when the result is used up, so they also serve endless
// generators. The endless count, cycle and argument-less repeat are builtin iterators.
#include <algorithm>

#include "eval/builtin_bases.hpp"
#include "eval/builtin_iterators.hpp"
#include "eval/eval.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/exception_value.hpp"
#include "objects/records.hpp"
#include "objects/tuple.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

using value::LazyKind;

EvalError type_error(std::string message) {
    return value::raise_new(Exc::TypeError, std::move(message));
}

Result<Value> call1(const Value& f, const Value& a) {
    return functions::call_value(f, Args{std::span<const Value>(&a, 1), {}});
}

// An r argument: None for "all", else a non-negative int.
Result<std::optional<std::size_t>> length_arg(const std::optional<Value>& v) {
    if (!v || v->is_none()) return std::nullopt;
    const std::int64_t r = QV_TRY(functions::index_value(*v));
    if (r < 0) return value::raise_error(Exc::ValueError, "r must be non-negative");
    return static_cast<std::size_t>(r);
}

// Refuses results whose items alone would pass the memory limit, before they are made.
Result<void> room_for(double count, std::size_t width) {
    const double bytes = count * (24.0 + 16.0 * static_cast<double>(width));
    if (bytes > 1e18) return functions::methods::ensure_room(UINT64_MAX / 2);
    return functions::methods::ensure_room(static_cast<std::uint64_t>(bytes));
}

Result<Value> lazy(LazyKind kind, std::vector<Value> items) {
    return value::make_lazy(kind, std::move(items));
}

Result<Value> chain(Args args) {
    QV_TRY(functions::no_keywords("chain", args));
    std::vector<Value> items;
    for (const Value& it : args.positional) {
        std::vector<Value> part = QV_TRY(collect(it));
        items.insert(items.end(), part.begin(), part.end());
    }
    return lazy(LazyKind::Chain, std::move(items));
}

Result<Value> chain_from_iterable(Args args) {
    QV_TRY(functions::exactly_one("from_iterable", args));
    std::vector<Value> items;
    for (const Value& it : QV_TRY(collect(args.positional[0]))) {
        std::vector<Value> part = QV_TRY(collect(it));
        items.insert(items.end(), part.begin(), part.end());
    }
    return lazy(LazyKind::Chain, std::move(items));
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
    std::vector<std::vector<Value>> all;
    for (std::int64_t i = 0; i < repeat; ++i) all.insert(all.end(), pools.begin(), pools.end());
    double count = 1;
    for (const auto& p : all) count *= static_cast<double>(p.size());
    QV_TRY(room_for(count, all.size()));
    std::vector<Value> items;
    std::vector<std::size_t> index(all.size(), 0);
    if (count == 0) return lazy(LazyKind::Product, {});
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

double binomial(std::size_t n, std::size_t k) {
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
    QV_TRY(room_for(count, r));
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
    QV_TRY(room_for(replace ? binomial(n + r - 1, r) : binomial(n, r), r));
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

// accumulate(iterable, func=None, *, initial=None).
Result<Value> accumulate(Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "func", "initial"};
    std::optional<Value> out[3];
    QV_TRY(functions::bind_args("accumulate", args, NAMES, 1, out));
    std::vector<Value> items;
    Walk walk = QV_TRY(Walk::start(*out[0]));
    Value total, item;
    bool started = false;
    if (out[2] && !out[2]->is_none()) {
        total = *out[2];
        items.push_back(total);
        started = true;
    }
    while (QV_TRY(walk.next(item))) {
        if (!started) {
            total = item;
            started = true;
        } else if (out[1] && !out[1]->is_none()) {
            const Value pair[] = {total, item};
            total = QV_TRY(functions::call_value(*out[1], Args{pair, {}}));
        } else {
            total = QV_TRY(binary_op(ast::Operator::Add, total, item));
        }
        items.push_back(total);
    }
    return lazy(LazyKind::Accumulate, std::move(items));
}

// groupby(iterable, key=None): (key, group) pairs of runs of equal keys.
Result<Value> groupby(Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "key"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("groupby", args, NAMES, 1, out));
    const bool keyed = out[1] && !out[1]->is_none();
    std::vector<Value> items, group;
    Value current, item;
    Walk walk = QV_TRY(Walk::start(*out[0]));
    auto flush = [&]() -> Result<void> {
        if (group.empty()) return {};
        Value g = QV_TRY(lazy(LazyKind::Groupby, std::move(group)));
        group.clear();
        items.push_back(QV_TRY(value::make_tuple({current, g})));
        return {};
    };
    while (QV_TRY(walk.next(item))) {
        Value k = keyed ? QV_TRY(call1(*out[1], item)) : item;
        if (!group.empty() && !QV_TRY(truthy(QV_TRY(compare_op(ast::CmpOp::Eq, current, k)))))
            QV_TRY(flush());
        if (group.empty()) current = k;
        group.push_back(item);
    }
    QV_TRY(flush());
    return lazy(LazyKind::Groupby, std::move(items));
}

Result<Value> starmap(Args args) {
    QV_TRY(functions::no_keywords("starmap", args));
    if (args.positional.size() != 2)
        return fail(
            type_error(fill("starmap expected 2 arguments, got {}", args.positional.size())));
    std::vector<Value> items;
    for (const Value& packed : QV_TRY(collect(args.positional[1]))) {
        const std::vector<Value> call_args = QV_TRY(collect(packed));
        items.push_back(QV_TRY(functions::call_value(args.positional[0], Args{call_args, {}})));
    }
    return lazy(LazyKind::Starmap, std::move(items));
}

// takewhile, dropwhile and filterfalse(predicate, iterable).
enum class Filter : std::uint8_t { TakeWhile, DropWhile, FilterFalse };

template <Filter F>
Result<Value> filtered(Args args) {
    static constexpr std::string_view NAMES[] = {"takewhile", "dropwhile", "filterfalse"};
    static constexpr LazyKind KINDS[] = {LazyKind::Takewhile, LazyKind::Dropwhile,
                                         LazyKind::Filterfalse};
    const std::string_view name = NAMES[static_cast<int>(F)];
    QV_TRY(functions::no_keywords(name, args));
    if (args.positional.size() != 2)
        return fail(
            type_error(fill("{} expected 2 arguments, got {}", name, args.positional.size())));
    const Value& predicate = args.positional[0];
    std::vector<Value> items;
    Walk walk = QV_TRY(Walk::start(args.positional[1]));
    Value item;
    bool dropping = true;
    while (QV_TRY(walk.next(item))) {
        if (F == Filter::DropWhile && !dropping) {
            items.push_back(item);
            continue;
        }
        const bool truth = predicate.is_none() && F == Filter::FilterFalse
                               ? QV_TRY(truthy(item))
                               : QV_TRY(truthy(QV_TRY(call1(predicate, item))));
        if (F == Filter::TakeWhile) {
            if (!truth) break;
            items.push_back(item);
        } else if (F == Filter::DropWhile) {
            if (!truth) {
                dropping = false;
                items.push_back(item);
            }
        } else if (!truth) {
            items.push_back(item);
        }
    }
    return lazy(KINDS[static_cast<int>(F)], std::move(items));
}

Result<Value> compress(Args args) {
    static constexpr std::string_view NAMES[] = {"data", "selectors"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("compress", args, NAMES, 2, out));
    Walk data = QV_TRY(Walk::start(*out[0]));
    Walk selectors = QV_TRY(Walk::start(*out[1]));
    std::vector<Value> items;
    Value item, selector;
    while (QV_TRY(data.next(item)) && QV_TRY(selectors.next(selector))) {
        if (QV_TRY(truthy(selector))) items.push_back(item);
    }
    return lazy(LazyKind::Compress, std::move(items));
}

Result<Value> pairwise(Args args) {
    QV_TRY(functions::exactly_one("pairwise", args));
    const std::vector<Value> all = QV_TRY(collect(args.positional[0]));
    std::vector<Value> items;
    for (std::size_t i = 1; i < all.size(); ++i)
        items.push_back(QV_TRY(value::make_tuple({all[i - 1], all[i]})));
    return lazy(LazyKind::Pairwise, std::move(items));
}

// zip_longest(*iterables, fillvalue=None).
Result<Value> zip_longest(Args args) {
    Value fill_value;
    for (const Kwarg& k : args.keywords) {
        if (symbol_text(k.name) != "fillvalue")
            return fail(type_error("zip_longest() got an unexpected keyword argument"));
        fill_value = k.value;
    }
    std::vector<std::vector<Value>> columns;
    std::size_t longest = 0;
    for (const Value& it : args.positional) {
        columns.push_back(QV_TRY(collect(it)));
        longest = std::max(longest, columns.back().size());
    }
    std::vector<Value> items;
    for (std::size_t row = 0; row < longest; ++row) {
        std::vector<Value> t;
        for (const auto& c : columns) t.push_back(row < c.size() ? c[row] : fill_value);
        items.push_back(QV_TRY(value::make_tuple(std::move(t))));
    }
    return lazy(LazyKind::ZipLongest, std::move(items));
}

Result<Value> batched(Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "n"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("batched", args, NAMES, 2, out));
    const std::int64_t n = QV_TRY(functions::index_value(*out[1]));
    if (n < 1) return value::raise_error(Exc::ValueError, "n must be at least one");
    const std::vector<Value> all = QV_TRY(collect(*out[0]));
    std::vector<Value> items;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(n)) {
        const std::size_t end = std::min(all.size(), i + static_cast<std::size_t>(n));
        items.push_back(QV_TRY(
            value::make_tuple(std::vector<Value>(all.begin() + static_cast<std::ptrdiff_t>(i),
                                                 all.begin() + static_cast<std::ptrdiff_t>(end)))));
    }
    return lazy(LazyKind::Batched, std::move(items));
}

// An islice bound: None, or a non-negative int.
Result<std::optional<std::int64_t>> slice_bound(const Value& given, std::string_view what) {
    const Value& v = without_body(given);
    if (v.is_none()) return std::nullopt;
    if (!v.is(Kind::Int) && !v.is(Kind::Bool))
        return value::raise_error(
            Exc::ValueError, fill("{} argument for islice() must be None or an integer: 0 <= x "
                                  "<= sys.maxsize.",
                                  what));
    const std::int64_t n = v.int_value();
    if (n < 0)
        return value::raise_error(
            Exc::ValueError, fill("{} argument for islice() must be None or an integer: 0 <= x "
                                  "<= sys.maxsize.",
                                  what));
    return n;
}

// islice(iterable, stop) or islice(iterable, start, stop[, step]): reads no item past stop.
Result<Value> islice(Args args) {
    QV_TRY(functions::no_keywords("islice", args));
    const std::size_t n = args.positional.size();
    if (n < 2 || n > 4)
        return fail(type_error(fill("islice expected at {} {} arguments, got {}",
                                    n < 2 ? "least" : "most", n < 2 ? 2 : 4, n)));
    std::int64_t start = 0, step = 1;
    std::optional<std::int64_t> stop;
    if (n == 2) {
        stop = QV_TRY(slice_bound(args.positional[1], "Stop"));
    } else {
        start = QV_TRY(slice_bound(args.positional[1], "Indices")).value_or(0);
        stop = QV_TRY(slice_bound(args.positional[2], "Stop"));
        if (n == 4) {
            const auto s = QV_TRY(slice_bound(args.positional[3], "Step"));
            if (s && *s == 0)
                return value::raise_error(Exc::ValueError,
                                          "Step for islice() must be a positive integer or None.");
            step = s.value_or(1);
        }
    }
    Walk walk = QV_TRY(Walk::start(args.positional[0]));
    std::vector<Value> items;
    Value item;
    for (std::int64_t i = 0; !stop || i < *stop; ++i) {
        if (!QV_TRY(walk.next(item))) break;
        if (i >= start && (i - start) % step == 0) items.push_back(item);
    }
    return lazy(LazyKind::Islice, std::move(items));
}

// tee(iterable, n=2): n independent iterators over the same items.
Result<Value> tee(Args args) {
    QV_TRY(functions::no_keywords("tee", args));
    if (args.positional.empty() || args.positional.size() > 2)
        return fail(type_error(fill("tee expected at {} {} argument{}, got {}",
                                    args.positional.empty() ? "least" : "most",
                                    args.positional.empty() ? 1 : 2,
                                    args.positional.empty() ? "" : "s", args.positional.size())));
    std::int64_t n = 2;
    if (args.positional.size() == 2) n = QV_TRY(functions::index_value(args.positional[1]));
    if (n < 0) return value::raise_error(Exc::ValueError, "n must be >= 0");
    const std::vector<Value> all = QV_TRY(collect(args.positional[0]));
    std::vector<Value> out;
    for (std::int64_t i = 0; i < n; ++i) out.push_back(QV_TRY(lazy(LazyKind::Tee, all)));
    return value::make_tuple(std::move(out));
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
    {{"itertools", "chain"}, chain},
    {{"itertools", "chain.from_iterable"}, chain_from_iterable},
    {{"itertools", "product"}, product},
    {{"itertools", "permutations"}, permutations},
    {{"itertools", "combinations"}, combinations},
    {{"itertools", "combinations_with_replacement"}, combinations_with_replacement},
    {{"itertools", "accumulate"}, accumulate},
    {{"itertools", "groupby"}, groupby},
    {{"itertools", "starmap"}, starmap},
    {{"itertools", "takewhile"}, filtered<Filter::TakeWhile>},
    {{"itertools", "dropwhile"}, filtered<Filter::DropWhile>},
    {{"itertools", "filterfalse"}, filtered<Filter::FilterFalse>},
    {{"itertools", "compress"}, compress},
    {{"itertools", "pairwise"}, pairwise},
    {{"itertools", "zip_longest"}, zip_longest},
    {{"itertools", "batched"}, batched},
    {{"itertools", "islice"}, islice},
    {{"itertools", "tee"}, tee},
    {{"itertools", "repeat"}, repeat},
    {{"itertools", "count"}, count},
    {{"itertools", "cycle"}, cycle},
};

} // namespace

const Module ITERTOOLS_MODULE{"itertools", ITERTOOLS_FUNCTIONS};

} // namespace quorvane::eval::modules
