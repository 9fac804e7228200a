// The methods an iterator type offers read from the type (`zip.__next__`,
// `type(iter([])).__length_hint__`): unbound, they apply to iterators of that type alone.
#include "eval/functions/type_methods.hpp"

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/iterate.hpp"
#include "objects/name_pair.hpp"
#include "objects/value.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::functions {

namespace {

// One row of the table below. `length_hint` decides if iterator_type_method answers
// `__length_hint__` for the type or treats the name as absent.
struct IteratorType {
    std::string_view name;
    bool length_hint;
};

// The builtin iterator types, as CPython's tp_name names them, and whether CPython's has
// __length_hint__.
constexpr IteratorType ITERATOR_TYPES[] = {
    {"map", false},
    {"filter", false},
    {"zip", false},
    {"enumerate", false},
    {"reversed", true},
    {"list_iterator", true},
    {"list_reverseiterator", true},
    {"tuple_iterator", true},
    {"str_ascii_iterator", true},
    {"str_iterator", true},
    {"bytes_iterator", true},
    {"bytearray_iterator", true},
    {"range_iterator", true},
    {"longrange_iterator", true},
    {"set_iterator", true},
    {"dict_keyiterator", true},
    {"dict_valueiterator", true},
    {"dict_itemiterator", true},
    {"dict_reversekeyiterator", true},
    {"dict_reversevalueiterator", true},
    {"dict_reverseitemiterator", true},
    {"_collections._deque_iterator", true},
    {"_collections._deque_reverse_iterator", true},
    {"iterator", true},
    {"callable_iterator", false},
    {"memory_iterator", false},
    {"odict_iterator", false},
    {"array.arrayiterator", false},
};

// The name must match a row exactly. The pointer goes into an array with static storage, so a
// caller may keep it; null means another kind of value or a name outside the table.
const IteratorType* iterator_type(const Value& type) {
    if (!type.is(Kind::BuiltinName) && !type.is(Kind::Type)) return nullptr;
    const std::string_view name = value::name_text(type);
    for (const IteratorType& t : ITERATOR_TYPES) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

} // namespace

// An empty optional means that `type` is neither deque iterator type, while a Python exception
// travels as the failed Result. Over deque([5, 6, 7]) with index 2, two items are drawn and the
// iterator returned gives 7 next.
Result<std::optional<Value>> call_deque_iterator_type(const Value& type, const Args& args) {
    const std::string_view name = type.is(Kind::Type) ? value::name_text(type) : "";
    const bool reverse = name == "_collections._deque_reverse_iterator";
    if (!reverse && name != "_collections._deque_iterator") return std::nullopt;
    // The types parse their positional arguments as a tuple, naming no function, and pass
    // keywords over.
    const std::size_t given = args.positional.size();
    if (given < 1 || given > 2)
        return value::raise_error(
            Exc::TypeError, given < 1
                                ? std::string("function takes at least 1 argument (0 given)")
                                : fill("function takes at most 2 arguments ({} given)", given));
    const Value& deque = args.positional[0];
    // The kind is tested on what without_body returns, but the message names the type of the value
    // as given.
    if (!classes::without_body(deque).is(Kind::Deque))
        return value::raise_error(
            Exc::TypeError,
            fill("argument 1 must be collections.deque, not {}", value::type_name(deque)));
    const std::int64_t index =
        args.positional.size() > 1 ? QV_TRY(index_arg(args.positional[1])) : 0;
    Value iterator =
        QV_TRY(reverse ? b_reversed(Args{{&deque, 1}, {}}) : b_iter(Args{{&deque, 1}, {}}));
    // A negative index draws nothing. One past the end stops at the first missing item and hands
    // back an exhausted iterator instead of failing.
    for (std::int64_t i = 0; i < index; ++i)
        if (!QV_TRY(next_item(iterator))) break;
    return std::optional<Value>(std::move(iterator));
}

// The answer is a pair of type name and method name; no function is looked up here.
// `reversed.__length_hint__` gives a pair, while `zip.__length_hint__` gives an empty optional
// because its row says false.
Result<std::optional<Value>> iterator_type_method(const Value& type, Symbol name) {
    // Three symbol comparisons turn away other names before the table is walked comparing strings.
    if (name != SYM___next__ && name != SYM___iter__ && name != SYM___length_hint__)
        return std::nullopt;
    const IteratorType* t = iterator_type(type);
    if (!t || (name == SYM___length_hint__ && !t->length_hint)) return std::nullopt;
    return QV_TRY(value::make_name_pair(Kind::BuiltinTypeMethod, std::string(t->name),
                                        std::string(state::current().symbols.text(name))));
}

} // namespace quorvane::eval::functions
