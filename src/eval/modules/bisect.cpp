// bisect: binary search and insertion in sorted sequences, comparing with `<` only, in the
// same order CPython compares, optionally through a key function.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

Result<bool> less(const Value& a, const Value& b) {
    if (a.is(Kind::Int) && b.is(Kind::Int)) return a.int_value() < b.int_value();
    return truthy(QV_TRY(compare_op(ast::CmpOp::Lt, a, b)));
}

// The dict types CPython writes in C: mappings with no length or items as a sequence.
bool c_mapping(const Value& v) {
    return v.is(Kind::Dict) || v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict);
}

// Whether CPython reads items of `v` by index as a sequence: its builtin sequences, the
// classes written in Python (a user class with __getitem__ or a builtin base that has one,
// Counter, ChainMap); the dict types written in C are mappings only.
bool reads_by_index(const Value& v) {
    if (c_mapping(v)) return false;
    switch (v.kind()) {
    case Kind::Set:
    case Kind::Frozenset:
    case Kind::DictView: return false;
    case Kind::Instance: {
        if (protocol::find_dunder(v, SYM___getitem__)) return true;
        const Value* body = classes::builtin_body(v);
        return body && !body->is(Kind::Set) && !body->is(Kind::Frozenset);
    }
    default: return true;
    }
}

// sequence[index]: a list's or a tuple's item read in place while the index is within it (a
// key or a comparison may have shrunk the list since), any other through item access, as
// CPython's sequence read takes it: a mapping of C is "not a sequence", and a value without
// items "does not support indexing".
Result<Value> item_at(const Value& sequence, std::int64_t index) {
    if (sequence.is(Kind::List) || sequence.is(Kind::Tuple)) {
        const std::span<const Value> items =
            sequence.is(Kind::List) ? std::span<const Value>(value::list_body(sequence)->items)
                                    : value::tuple_items(sequence);
        if (static_cast<std::uint64_t>(index) < items.size()) return items[index];
    }
    if (!reads_by_index(sequence)) {
        return value::raise_error(
            Exc::TypeError, fill(c_mapping(sequence) ? "{} is not a sequence"
                                                     : "'{}' object does not support indexing",
                                 value::type_name(sequence)));
    }
    return get_item(sequence, Value::from_int(index));
}

struct Search {
    Value sequence;
    Value x;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    Value key;
};

// The arguments of `name`, bisect_right and its kin.
Result<Search> search_args(std::string_view name, const Args& args) {
    static constexpr Signature SEARCH{"bisect_right", "a, x, lo=0, hi=None, *, key=None",
                                      Wording::Keywords};
    const Bound<5> out = QV_TRY(bind<5>(SEARCH.renamed(name), args));
    Search s{*out[0], *out[1], 0, 0, Value()};
    if (out[2]) s.lo = QV_TRY(index_arg(*out[2]));
    if (s.lo < 0) return value::raise_error(Exc::ValueError, "lo must be non-negative");
    if (out[3] && !out[3]->is_none()) {
        // hi is read as an optional index: what has no __index__ is refused by name, and a
        // value past an index-sized int names its own type.
        const Value& hi = *out[3];
        const std::optional<Value> as_int = QV_TRY(types::index_int(hi));
        if (!as_int)
            return value::raise_error(
                Exc::TypeError,
                fill("argument should be integer or None, not '{}'", value::type_name(hi)));
        if (!as_int->is(Kind::Int)) return value::index_size_refused(Exc::OverflowError, hi);
        s.hi = as_int->int_value();
    }
    // -1 stands for the default, as the C module's parser has it; other negatives search
    // nothing.
    if (!out[3] || out[3]->is_none() || s.hi == -1) {
        // The length is a sequence's: a mapping of C has none.
        if (c_mapping(s.sequence))
            return value::raise_error(Exc::TypeError,
                                      fill("{} is not a sequence", value::type_name(s.sequence)));
        const Value len = QV_TRY(functions::call_value(
            functions::builtin_value("len"), Args{std::span<const Value>(&s.sequence, 1), {}}));
        s.hi = len.int_value();
    }
    if (out[4]) s.key = *out[4];
    return s;
}

Result<Value> keyed(const Search& s, Value item) {
    if (s.key.is_none()) return item;
    return functions::call_value(s.key, Args{std::span<const Value>(&item, 1), {}});
}

// The insertion point: left of equal items, or right of them. `x` is already keyed.
Result<std::int64_t> bisect_at(const Search& s, const Value& x, bool right) {
    std::int64_t lo = s.lo, hi = s.hi;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        const Value item = QV_TRY(keyed(s, QV_TRY(item_at(s.sequence, mid))));
        const bool go_left = right ? QV_TRY(less(x, item)) : !QV_TRY(less(item, x));
        if (go_left)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

Result<Value> bisect_of(std::string_view name, bool right, const Args& args) {
    const Search s = QV_TRY(search_args(name, args));
    return Value::from_int(QV_TRY(bisect_at(s, s.x, right)));
}

// insort: the item goes in at the point its key bisects to.
Result<Value> insort_of(std::string_view name, bool right, const Args& args) {
    const Search s = QV_TRY(search_args(name, args));
    const std::int64_t at = QV_TRY(bisect_at(s, QV_TRY(keyed(s, s.x)), right));
    // A list takes the item in directly; anything else by its own insert attribute, which a
    // class may define or inherit.
    const Value insert_args[] = {Value::from_int(at), s.x};
    if (s.sequence.is(Kind::List))
        QV_TRY(functions::call_method(s.sequence, SYM_insert, Args{insert_args, {}}));
    else
        QV_TRY(functions::call_value(QV_TRY(get_attribute(s.sequence, SYM_insert)),
                                     Args{insert_args, {}}));
    return Value::none();
}

Result<Value> bisect_left(const Args& args) {
    return bisect_of("bisect_left", false, args);
}
Result<Value> bisect_right(const Args& args) {
    return bisect_of("bisect_right", true, args);
}
Result<Value> insort_left(const Args& args) {
    return insort_of("insort_left", false, args);
}
Result<Value> insort_right(const Args& args) {
    return insort_of("insort_right", true, args);
}

// The functions are _bisect's, which bisect takes in; bisect and insort are other names of
// bisect_right and insort_right, the same functions.
constexpr Function BISECT_FUNCTIONS[] = {
    {{"bisect", "bisect_left"}, bisect_left, {}, false, "_bisect"},
    {{"bisect", "bisect_right"}, bisect_right, {}, false, "_bisect"},
    {{"bisect", "insort_left"}, insort_left, {}, false, "_bisect"},
    {{"bisect", "insort_right"}, insort_right, {}, false, "_bisect"},
};

Result<std::optional<Value>> bisect_alias(std::string_view name) {
    if (name == "bisect") return function_value(BISECT_FUNCTIONS[1]);
    if (name == "insort") return function_value(BISECT_FUNCTIONS[3]);
    return std::nullopt;
}

} // namespace

const Module BISECT_MODULE{"bisect", BISECT_FUNCTIONS, bisect_alias};

} // namespace quorvane::eval::modules
