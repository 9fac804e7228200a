// itertools: the endless count, cycle and repeat are builtin iterators; the others are
// library classes (itertools_lazy) that read their input one item at a time. The combinatoric
// classes bind and check their arguments and gather their pools here, with CPython's parser,
// take their first tuple from `pick` and `pick_each` and each next one from their step
// (itertools_steps); islice skips through `advance`.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/itertools/itertools_init.hpp"
#include "eval/modules/itertools/itertools_lazy.hpp"
#include "eval/modules/itertools/itertools_next.hpp"
#include "eval/modules/itertools/itertools_steps.hpp"
#include "eval/modules/modules.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules::itertools {

namespace {

Result<Value> pool_of(const Value& iterable) {
    return value::make_tuple(QV_TRY(collect(iterable)));
}

// An r argument: a non-negative int.
Result<Value> length_arg(const Value& v) {
    const std::int64_t r = QV_TRY(index_arg(v));
    if (r < 0) return raise_error(Exc::ValueError, "r must be non-negative");
    return Value::from_int(r);
}

// product(*iterables, repeat=1): the pools, repeated.
Result<Value> product_pools(const Args& args) {
    static constexpr Signature PRODUCT{"product", "*iterables, repeat=1", Wording::Keywords};
    const auto [repeat_arg] = QV_TRY(bind<1>(PRODUCT, args));
    const std::int64_t repeat = repeat_arg ? QV_TRY(index_arg(*repeat_arg)) : 1;
    if (repeat < 0) return raise_error(Exc::ValueError, "repeat argument cannot be negative");
    // No repeat of the iterables walks none of them.
    std::vector<Value> pools;
    if (repeat != 0)
        for (const Value& it : args.positional) pools.push_back(QV_TRY(pool_of(it)));
    const double slots = static_cast<double>(pools.size()) * static_cast<double>(repeat);
    QV_TRY(ensure_room(slots > 1e15 ? UINT64_MAX / 2
                                    : static_cast<std::uint64_t>(slots) * value::LIST_SLOT));
    // No iterables repeated any number of times are still none: the loop would not end.
    std::vector<Value> all;
    if (!pools.empty()) {
        all.reserve(pools.size() * static_cast<std::size_t>(repeat));
        for (std::int64_t i = 0; i < repeat; ++i) all.insert(all.end(), pools.begin(), pools.end());
    }
    return value::make_tuple(std::move(all));
}

// permutations(iterable, r=None): (pool, r).
Result<Value> permutations_args(const Args& args) {
    static constexpr Signature PERMUTATIONS{"permutations", "iterable, r=None", Wording::Keywords};
    const auto [iterable, r_arg] = QV_TRY(bind<2>(PERMUTATIONS, args));
    Value pool = QV_TRY(pool_of(*iterable));
    Value r = Value::from_int(static_cast<std::int64_t>(value::tuple_items(pool).size()));
    if (given(r_arg)) {
        // Any int: one past the C range fails as too large.
        const Kind k = classes::without_body(*r_arg).kind();
        if (k != Kind::Int && k != Kind::BigInt && k != Kind::Bool)
            return raise_error(Exc::TypeError, "Expected int as r");
        r = QV_TRY(length_arg(*r_arg));
    }
    return value::make_tuple({std::move(pool), std::move(r)});
}

// combinations(iterable, r) and combinations_with_replacement(iterable, r): (pool, r).
// With replacement, r indices are kept whatever the pool's size: they must fit first.
Result<Value> combinations_of(const Signature& sig, const Args& args, bool replace) {
    const auto [iterable, r_arg] = QV_TRY(bind<2>(sig, args));
    // r is read as an index before the iterable is walked, and its sign checked after.
    const std::int64_t r_index = QV_TRY(index_arg(*r_arg));
    Value pool = QV_TRY(pool_of(*iterable));
    Value r = QV_TRY(length_arg(Value::from_int(r_index)));
    const auto count = static_cast<std::uint64_t>(r.int_value());
    if (replace && !value::tuple_items(pool).empty())
        QV_TRY(ensure_room(count > (UINT64_MAX >> 8) ? UINT64_MAX / 2 : count * value::LIST_SLOT));
    return value::make_tuple({std::move(pool), std::move(r)});
}
Result<Value> combinations_args(const Args& args) {
    static constexpr Signature COMBINATIONS{"combinations", "iterable, r", Wording::Keywords};
    return combinations_of(COMBINATIONS, args, false);
}
Result<Value> combinations_with_replacement_args(const Args& args) {
    static constexpr Signature WITH_REPLACEMENT{"combinations_with_replacement", "iterable, r",
                                                Wording::Keywords};
    return combinations_of(WITH_REPLACEMENT, args, true);
}

// The helpers below are called by the library classes only, with the values they keep; a call
// of any other shape is refused rather than trusted.
Result<void> helper_call(const Args& args, std::initializer_list<Kind> kinds) {
    bool fits = args.keywords.empty() && args.positional.size() == kinds.size();
    for (std::size_t i = 0; fits && i < kinds.size(); ++i)
        fits = args.positional[i].is(kinds.begin()[i]);
    if (fits) return {};
    return raise_error(Exc::TypeError, "an itertools helper was called out of place");
}

// Whether `v` is an int index into `size` items.
bool index_below(const Value& v, std::size_t size) {
    return v.is(Kind::Int) && v.int_value() >= 0 && static_cast<std::size_t>(v.int_value()) < size;
}

} // namespace

Result<Value> pick(const Args& args) {
    QV_TRY(helper_call(args, {Kind::Tuple, Kind::List, Kind::Int}));
    const std::span<const Value> pool = value::tuple_items(args.positional[0]);
    const std::vector<Value>& indices = value::list_body(args.positional[1])->items;
    const auto r =
        static_cast<std::size_t>(std::max<std::int64_t>(0, args.positional[2].int_value()));
    if (r > indices.size() ||
        !std::all_of(indices.begin(), indices.begin() + r,
                     [&](const Value& v) { return index_below(v, pool.size()); }))
        QV_TRY(helper_call(args, {}));
    std::vector<Value> out;
    out.reserve(r);
    for (std::size_t i = 0; i < r; ++i)
        out.push_back(pool[static_cast<std::size_t>(indices[i].int_value())]);
    return value::make_tuple(std::move(out));
}

Result<Value> pick_each(const Args& args) {
    QV_TRY(helper_call(args, {Kind::Tuple, Kind::List}));
    const std::span<const Value> pools = value::tuple_items(args.positional[0]);
    const std::vector<Value>& indices = value::list_body(args.positional[1])->items;
    std::vector<Value> out;
    out.reserve(pools.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        if (!pools[i].is(Kind::Tuple) || i >= indices.size() ||
            !index_below(indices[i], value::tuple_items(pools[i]).size()))
            QV_TRY(helper_call(args, {}));
        out.push_back(
            value::tuple_items(pools[i])[static_cast<std::size_t>(indices[i].int_value())]);
    }
    return value::make_tuple(std::move(out));
}

namespace {

// advance(iterator, n): reads up to n items, one operation each as a builtin loop charges;
// the number read.
Result<Value> advance(const Args& args) {
    if (args.positional.size() != 2 || !args.positional[1].is(Kind::Int))
        QV_TRY(helper_call(args, {}));
    const std::int64_t n = args.positional[1].int_value();
    Walk walk = QV_TRY(Walk::stepping(args.positional[0]));
    Value item;
    std::int64_t read = 0;
    while (read < n && QV_TRY(walk.next_charged(item))) ++read;
    return Value::from_int(read);
}

// arguments(name, *args, **kwargs): the arguments of the lazy class `name` bound by CPython's
// parser for it, None for each one not given (tee's count as an int, 2 by default).
Result<Value> lazy_arguments(const Args& args) {
    static constexpr Signature ACCUMULATE{"accumulate", "iterable, func=None, *, initial=None",
                                          Wording::Keywords};
    static constexpr Signature COMPRESS{"compress", "data, selectors", Wording::Keywords};
    static constexpr Signature GROUPBY{"groupby", "iterable, key=None", Wording::Keywords};
    static constexpr Signature FROM_ITERABLE{"chain.from_iterable", 1, 1, Wording::Exact};
    static constexpr Signature TEE{"tee", 1, 2, Wording::Expected};
    static constexpr std::pair<std::string_view, const Signature*> SIGNATURES[] = {
        {"accumulate", &ACCUMULATE},
        {"compress", &COMPRESS},
        {"groupby", &GROUPBY},
        {"chain.from_iterable", &FROM_ITERABLE},
        {"tee", &TEE}};
    if (args.positional.empty() || !args.positional[0].is(Kind::String))
        QV_TRY(helper_call(args, {}));
    const std::string_view name = value::str_view(args.positional[0]);
    const Signature* sig = nullptr;
    for (const auto& [n, s] : SIGNATURES) {
        if (n == name) sig = s;
    }
    if (!sig) QV_TRY(helper_call(args, {}));
    // tee's parser names its module when it refuses keywords.
    if (sig == &TEE && !args.keywords.empty())
        return value::raise_error(Exc::TypeError, "itertools.tee() takes no keyword arguments");
    const Bound<3> bound = QV_TRY(bind<3>(*sig, Args{args.positional.subspan(1), args.keywords}));
    std::vector<Value> out;
    for (std::size_t i = 0; i < sig->count; ++i) out.push_back(bound[i] ? *bound[i] : Value());
    if (sig == &TEE) out[1] = Value::from_int(bound[1] ? QV_TRY(index_arg(*bound[1])) : 2);
    return value::make_tuple(std::move(out));
}

constexpr Function HELPERS[] = {
    {{"itertools", "product_pools"}, product_pools},
    {{"itertools", "permutations_args"}, permutations_args},
    {{"itertools", "combinations_args"}, combinations_args},
    {{"itertools", "combinations_with_replacement_args"}, combinations_with_replacement_args},
    {{"itertools", "pick"}, pick},
    {{"itertools", "pick_each"}, pick_each},
    {{"itertools", "advance"}, advance},
    {{"itertools", "arguments"}, lazy_arguments},
    {{"itertools", "next_product"}, next_product},
    {{"itertools", "next_permutation"}, next_permutation},
    {{"itertools", "next_combination"}, next_combination},
    {{"itertools", "next_combination_with_replacement"}, next_combination_with_replacement},
};

// repeat(object[, times]): without a count an endless builtin iterator.
Result<Value> repeat(const Args& args) {
    static constexpr Signature REPEAT{"repeat", "object, times=None", Wording::Keywords};
    const auto [object, times] = QV_TRY(bind<2>(REPEAT, args));
    if (!times) return builtins::make_repeat(*object);
    return builtins::make_repeat(*object, std::max<std::int64_t>(0, QV_TRY(index_arg(*times))));
}

// count(start=0, step=1) and cycle(iterable): endless builtin iterators.
Result<Value> count(const Args& args) {
    static constexpr Signature COUNT{"count", "start=0, step=1", Wording::Keywords};
    const auto [start, step] = QV_TRY(bind<2>(COUNT, args));
    return builtins::make_count(start ? *start : Value::from_int(0),
                                step ? *step : Value::from_int(1));
}

Result<Value> cycle(const Args& args) {
    static constexpr Signature CYCLE{"cycle", 1, 1, Wording::Expected};
    return builtins::make_cycle(*QV_TRY(one(CYCLE, args)));
}

constexpr Function ITERTOOLS_FUNCTIONS[] = {
    {{"itertools", "repeat"}, repeat, "repeat"},
    {{"itertools", "count"}, count, "count"},
    {{"itertools", "cycle"}, cycle, "cycle"},
};

std::vector<Value> helper_values() {
    std::vector<Value> helpers;
    for (const Function& fn : HELPERS) helpers.push_back(function_value(fn));
    return helpers;
}

// A group of lazy classes just made gets its C++ steps.
void install_fast_methods(const Value& names) {
    install_fast_nexts(names);
    install_fast_inits(names);
}

// The module's own functions (count, cycle, repeat) are no lazy class: reading one makes none.
Result<std::optional<Value>> itertools_constant(std::string_view name) {
    return lazy_itertool(name, helper_values, install_fast_methods);
}

} // namespace

const Module ITERTOOLS_MODULE{"itertools", ITERTOOLS_FUNCTIONS, itertools_constant};

} // namespace quorvane::eval::modules::itertools
