// The tuple methods: count and index.
#include "objects/tuple.hpp"
#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> tuple_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"tuple.count", 1, 1, Wording::Exact}, args));
    std::int64_t n = 0;
    // There is no early exit: the whole tuple is compared, and a comparison that fails ends the
    // count with its error.
    for (const Value& item : value::tuple_items(self))
        if (QV_TRY(same_or_equal(item, x))) ++n;
    return Value::from_int(n);
}

Result<Value> tuple_index(const Value& self, const Args& args) {
    QV_TRY(check({"tuple.index", 1, 3, Wording::Expected}, args));
    auto items = value::tuple_items(self);
    std::int64_t n = static_cast<std::int64_t>(items.size());
    // An omitted bound is passed as a null pointer, with 0 as the fallback for start and n for
    // stop, so index(x) scans the whole tuple.
    std::int64_t start =
        QV_TRY(index_position(args.positional.size() > 1 ? &args.positional[1] : nullptr, n, 0));
    std::int64_t stop =
        QV_TRY(index_position(args.positional.size() > 2 ? &args.positional[2] : nullptr, n, n));
    // The test against n keeps the subscript inside the tuple however large stop is; start must
    // already be non-negative. The result counts from the tuple's beginning, not from start: (5,
    // 6, 5).index(5, 1) gives 2. An empty range goes straight to the ValueError.
    for (std::int64_t i = start; i < stop && i < n; ++i)
        if (QV_TRY(same_or_equal(items[static_cast<std::size_t>(i)], args.positional[0])))
            return Value::from_int(i);
    return value::raise_error(Exc::ValueError, "tuple.index(x): x not in tuple");
}

} // namespace

void add_tuple_methods(MethodTable& t) {
    t.add(Kind::Tuple, SYM_count, tuple_count);
    t.add(Kind::Tuple, SYM_index, tuple_index);
}

} // namespace quorvane::eval::functions::methods
