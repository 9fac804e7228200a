// collections.Counter's own methods (the dict ones are shared): counts add as Python numbers,
// so they grow into big integers and may be floats.
#include <vector>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/builtins/inplace.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/abc_checks.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/ordering.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::dict_body;
using value::is_dict_kind;
using value::raise_error;

namespace {

bool is_integer(const Value& v) {
    return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt);
}

// a + b (or a - b) for counts: exact for integers of any size, doubles for floats, the operator
// for anything else.
Result<Value> add_counts(const Value& a, const Value& b, bool subtract) {
    if (std::int64_t sum; a.is(Kind::Int) && b.is(Kind::Int) &&
                          !(subtract ? __builtin_sub_overflow(a.int_value(), b.int_value(), &sum)
                                     : __builtin_add_overflow(a.int_value(), b.int_value(), &sum)))
        return Value::from_int(sum);
    if (is_integer(a) && is_integer(b)) {
        if (!a.is(Kind::BigInt) && !b.is(Kind::BigInt)) {
            __int128 x = a.is(Kind::Bool) ? a.bool_value() : a.int_value();
            __int128 y = b.is(Kind::Bool) ? b.bool_value() : b.int_value();
            return value::int_from_i128(subtract ? x - y : x + y);
        }
        value::Mpz x, y;
        value::value_to_mpz(a, x.z);
        value::value_to_mpz(b, y.z);
        if (subtract)
            mpz_sub(x.z, x.z, y.z);
        else
            mpz_add(x.z, x.z, y.z);
        return value::int_from_mpz(x.z);
    }
    auto as_double = [](const Value& v) -> std::optional<double> {
        if (v.is(Kind::Float)) return v.float_value();
        if (v.is(Kind::Int)) return static_cast<double>(v.int_value());
        if (v.is(Kind::Bool)) return v.bool_value() ? 1.0 : 0.0;
        if (v.is(Kind::BigInt)) return value::bigint_to_double(v);
        return std::nullopt;
    };
    auto x = as_double(a), y = as_double(b);
    if (x && y) return Value::from_float(subtract ? *x - *y : *x + *y);
    // Decimals, fractions and counts of the program's own classes add by the operator.
    return binary_op(subtract ? ast::Operator::Sub : ast::Operator::Add, a, b);
}

// One more of `key`, as CPython's counting loop of update(iterable) adds it: the key hashed
// once, its count read, `count + 1` stored. The store replaces the count in place when the
// search ran none of the program's code (a second search would find the same entry) and the
// addition did not change the dict; else it searches again, comparing again as CPython's does.
Result<void> count_one(value::DictBody& d, const Value& key) {
    const std::int64_t hash = QV_TRY(value::hash_value(key));
    bool compared = false;
    value::DictEntry* e = QV_TRY(value::dict_find_hashed(d, key, hash, compared));
    const Value current = e ? e->value : Value::from_int(0);
    const std::uint64_t before = d.mutations;
    Value next = QV_TRY(add_counts(current, Value::from_int(1), false));
    if (e && !compared && d.mutations == before)
        return value::dict_replace_value(d, *e, std::move(next));
    return value::dict_set_hashed(d, key, hash, std::move(next));
}

// self[key] = count + self.get(key, 0), or self.get(key, 0) - count: the steps of CPython's
// update from a mapping and of subtract, written in Python there, so the key is hashed for the
// read and again for the store.
Result<void> add_to_count(value::DictBody& d, const Value& key, const Value& count, bool subtract) {
    value::DictEntry* e = QV_TRY(value::dict_find(d, key));
    const Value current = e ? e->value : Value::from_int(0);
    Value next =
        QV_TRY(subtract ? add_counts(current, count, true) : add_counts(count, current, false));
    return value::dict_set(d, key, std::move(next));
}

// Whether update and subtract take `other`'s counts, as CPython's do for any Mapping (a dict,
// an instance of a dict subclass, a collections.abc.Mapping class), rather than count its items.
bool gives_counts(const Value& other) {
    if (is_dict_kind(other) || other.is(Kind::ChainMap)) return true;
    return other.is(Kind::Instance) &&
           classes::value_is_abc_instance(other, "Mapping").value_or(false);
}

// The keywords of update and subtract are a mapping of their own, which an empty Counter's
// update merges as it is.
Result<Value> update_keywords(const Value& self, std::span<const Kwarg> keywords, bool subtract) {
    value::DictBody& d = *dict_body(self);
    if (!subtract && d.size() == 0) {
        QV_TRY(merge_keywords(self, keywords));
        return Value::none();
    }
    for (const Kwarg& kw : keywords) {
        Value key = QV_TRY(value::make_str(keyword_text(kw.name)));
        QV_TRY(add_to_count(d, key, kw.value, subtract));
    }
    return Value::none();
}

// update and subtract (self, iterable=None, /, **kwds): the keywords are counts to add.
Result<Value> update_impl(const Signature& sig, const Value& self, const Args& args,
                          bool subtract) {
    QV_TRY(bind_method<2>(sig, self, Args{args.positional, {}}));
    value::DictBody& d = *dict_body(self);
    if (!args.positional.empty() && !args.positional[0].is_none()) {
        const Value& other = args.positional[0];
        if (gives_counts(other)) {
            // An empty Counter takes a mapping's values as they are, as CPython's fast path.
            bool plain = !subtract && d.size() == 0;
            if (plain && is_dict_kind(other)) {
                QV_TRY(value::dict_merge(d, *dict_body(other), value::merge_kind(self, other)));
                return update_keywords(self, args.keywords, subtract);
            }
            // A Counter with counts adds those of other.items(), an instance's own method too.
            const auto pairs = !plain && other.is(Kind::Instance)
                                   ? std::optional(QV_TRY(items_pairs(other)))
                                   : QV_TRY(mapping_pairs(other));
            for (auto& [k, v] : *pairs)
                QV_TRY(plain ? value::dict_set(d, k, v) : add_to_count(d, k, v, subtract));
        } else {
            // Counted as they come, as CPython counts them: nothing is gathered first.
            QV_TRY(builtins::each_item(other, [&](const Value& k) -> Result<bool> {
                QV_TRY(subtract ? add_to_count(d, k, Value::from_int(1), true) : count_one(d, k));
                return true;
            }));
        }
    }
    return update_keywords(self, args.keywords, subtract);
}

Result<Value> counter_update(const Value& self, const Args& args) {
    static constexpr Signature UPDATE{"Counter.update", "self, iterable=None, /", Wording::Python};
    return update_impl(UPDATE, self, args, false);
}
Result<Value> counter_subtract(const Value& self, const Args& args) {
    static constexpr Signature SUBTRACT{"Counter.subtract", "self, iterable=None, /",
                                        Wording::Python};
    return update_impl(SUBTRACT, self, args, true);
}

Result<Value> counter_total(const Value& self, const Args& args) {
    static constexpr Signature TOTAL{"Counter.total", "self", Wording::Python};
    QV_TRY(bind_method<1>(TOTAL, self, args));
    Value sum = Value::from_int(0);
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*dict_body(self), pos, e))
        sum = QV_TRY(add_counts(sum, e->value, false));
    return sum;
}

// most_common(n) with an n that is no int is heapq.nlargest(n, items, key=itemgetter(1)), as
// CPython writes it, whose errors (comparisons with n, range(n)) it gives.
Result<Value> most_common_by_heapq(const Value& self, const Value& n) {
    std::vector<Value> items;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*dict_body(self), pos, e))
        items.push_back(QV_TRY(value::make_tuple({e->key, e->value})));
    const Value nlargest =
        QV_TRY(modules::module_member(modules::module_value(modules::HEAPQ_MODULE), "nlargest"));
    const Value itemgetter = QV_TRY(
        modules::module_member(modules::module_value(modules::OPERATOR_MODULE), "itemgetter"));
    const Value one = Value::from_int(1);
    const Value key = QV_TRY(call_value(itemgetter, Args{std::span<const Value>(&one, 1), {}}));
    const Value call_args[] = {n, QV_TRY(value::make_list(std::move(items)))};
    const Kwarg keywords[] = {{state::current().symbols.intern("key"), key}};
    return call_value(nlargest, Args{call_args, keywords});
}

// Entries one pass of most_common's merge moves for an operation charged.
constexpr std::size_t MERGED_PER_OPERATION = 16;

Result<Value> counter_most_common(const Value& self, const Args& args) {
    static constexpr Signature MOST_COMMON{"Counter.most_common", "self, n=None", Wording::Python};
    const auto [_, n_arg] = QV_TRY(bind_method<2>(MOST_COMMON, self, args));
    if (given(n_arg) && !n_arg->is(Kind::Int) && !n_arg->is(Kind::Bool) && !n_arg->is_none())
        return most_common_by_heapq(self, *n_arg);
    std::vector<std::pair<Value, Value>> entries;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*dict_body(self), pos, e)) entries.emplace_back(e->key, e->value);
    std::size_t limit = entries.size();
    if (given(n_arg)) {
        std::int64_t n = QV_TRY(index_arg(*n_arg, true));
        limit = n < 0 ? 0 : std::min<std::size_t>(limit, static_cast<std::size_t>(n));
    }
    // A stable merge by count, highest first: equal counts keep their insertion order.
    std::vector<std::pair<Value, Value>> tmp(entries.size());
    for (std::size_t width = 1; width < entries.size(); width *= 2) {
        for (std::size_t lo = 0; lo < entries.size(); lo += 2 * width) {
            std::size_t mid = std::min(lo + width, entries.size());
            std::size_t hi = std::min(lo + 2 * width, entries.size());
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (QV_TRY(less_than(entries[i].second, entries[j].second)))
                    tmp[k++] = entries[j++];
                else
                    tmp[k++] = entries[i++];
            }
            while (i < mid) tmp[k++] = entries[i++];
            while (j < hi) tmp[k++] = entries[j++];
        }
        std::swap(entries, tmp);
        // Each pass moves every entry: charged as the items of a walk, so a long sort meets
        // the limits between two passes.
        QV_TRY(value::charge_work(entries.size() / MERGED_PER_OPERATION));
    }
    std::vector<Value> out;
    for (std::size_t i = 0; i < limit; ++i)
        out.push_back(QV_TRY(value::make_tuple({entries[i].first, entries[i].second})));
    return value::make_list(std::move(out));
}

// chain.from_iterable(starmap(repeat, items)), as Counter.elements is written: each key
// repeated by its count, one item at a time; a count that is no integer fails when reached.
Result<Value> counter_elements(const Value& self, const Args& args) {
    static constexpr Signature ELEMENTS{"Counter.elements", "self", Wording::Python};
    QV_TRY(bind_method<1>(ELEMENTS, self, args));
    std::vector<Value> pairs;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*dict_body(self), pos, e))
        pairs.push_back(QV_TRY(value::make_tuple({e->key, e->value})));
    const Value itertools = modules::module_value(*modules::find_module("itertools"));
    const Value repeat = QV_TRY(modules::module_member(itertools, "repeat"));
    const Value starmap = QV_TRY(modules::module_member(itertools, "starmap"));
    const Value chain = QV_TRY(modules::module_member(itertools, "chain"));
    const Value starmap_args[] = {repeat, QV_TRY(value::make_list(std::move(pairs)))};
    const Value runs = QV_TRY(call_value(starmap, Args{starmap_args, {}}));
    const Value from_iterable =
        QV_TRY(get_attribute(chain, state::current().symbols.intern("from_iterable")));
    return call_value(from_iterable, Args{{&runs, 1}, {}});
}

Result<Value> counter_fromkeys(const Value& self, const Args& args) {
    static constexpr Signature FROMKEYS{"Counter.fromkeys", "cls, iterable, v=None",
                                        Wording::Python};
    QV_TRY(bind_method<3>(FROMKEYS, self, args));
    return raise_error(Exc::NotImplementedError,
                       "Counter.fromkeys() is undefined.  Use Counter(iterable) instead.");
}

// +c and -c (the positive counts, and the negated negative ones) as explicit calls.
template <types::UnaryOp OP>
Result<Value> counter_unary(const Value& self, const Args& args) {
    static constexpr Signature POS{"Counter.__pos__", "self", Wording::Python};
    static constexpr Signature NEG{"Counter.__neg__", "self", Wording::Python};
    std::vector<Value> all(args.positional.begin(), args.positional.end());
    all.insert(all.begin(), self);
    QV_TRY(bind<1>(OP == types::UnaryOp::Pos ? POS : NEG, Args{all, args.keywords}));
    return types::unary_op(OP, self);
}

// The in-place operators as explicit calls: the counter itself, changed.
template <ast::Operator OP>
Result<Value> counter_inplace(const Value& self, const Args& args) {
    static constexpr Signature SIGNATURES[] = {
        {"Counter.__iadd__", "self, other", Wording::Python},
        {"Counter.__isub__", "self, other", Wording::Python},
        {"Counter.__ior__", "self, other", Wording::Python},
        {"Counter.__iand__", "self, other", Wording::Python}};
    constexpr std::size_t at = OP == ast::Operator::Add     ? 0
                               : OP == ast::Operator::Sub   ? 1
                               : OP == ast::Operator::BitOr ? 2
                                                            : 3;
    std::vector<Value> all(args.positional.begin(), args.positional.end());
    all.insert(all.begin(), self);
    const auto [me, other] = QV_TRY(bind<2>(SIGNATURES[at], Args{all, args.keywords}));
    return std::move(*QV_TRY(builtins::builtin_inplace_op(OP, self, *other)));
}

} // namespace

void add_counter_methods(MethodTable& t) {
    t.add(Kind::Counter, SYM_update, counter_update);
    t.add(Kind::Counter, SYM_subtract, counter_subtract);
    t.add(Kind::Counter, SYM_total, counter_total);
    t.add(Kind::Counter, SYM_most_common, counter_most_common);
    t.add(Kind::Counter, SYM_elements, counter_elements);
    t.add(Kind::Counter, SYM_fromkeys, counter_fromkeys);
    t.add(Kind::Counter, SYM___pos__, counter_unary<types::UnaryOp::Pos>);
    t.add(Kind::Counter, SYM___neg__, counter_unary<types::UnaryOp::Neg>);
    t.add(Kind::Counter, SYM___iadd__, counter_inplace<ast::Operator::Add>);
    t.add(Kind::Counter, SYM___isub__, counter_inplace<ast::Operator::Sub>);
    t.add(Kind::Counter, SYM___ior__, counter_inplace<ast::Operator::BitOr>);
    t.add(Kind::Counter, SYM___iand__, counter_inplace<ast::Operator::BitAnd>);
}

} // namespace quorvane::eval::functions::methods
