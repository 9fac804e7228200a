// The state of functools.partial objects: __reduce__ gives (type, (func,), (func, args,
// keywords, attributes)), __setstate__ takes such a state back, with CPython's checks.
#include "eval/modules/functools/functools_partial_state.hpp"

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/str_symbol.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules::functools {

namespace {

using value::PartialObject;

Result<Value> attributes_of(const PartialObject& p) {
    // None stands for a partial that has no attribute dict; one that has a dict with nothing in it
    // goes on and gives an empty dict.
    if (!p.has_dict && p.attrs.empty()) return Value();
    Value d = QV_TRY(value::make_dict());
    // Attribute names are held as symbols, so each is turned back into its text to serve as a
    // string key. `partial_setstate` does the reverse with str_symbol.
    for (const auto& [name, v] : p.attrs.entries())
        QV_TRY(value::dict_set(*value::dict_body(d),
                               QV_TRY(value::make_str(state::current().symbols.text(name))), v));
    return d;
}

// For `partial(int, base=2)` with no attributes this gives (partial, (int,), (int, (), {'base':
// 2}, None)). The middle tuple is enough to create a valid partial, and the last one then replaces
// its whole content through `__setstate__`.
Result<Value> partial_reduce(const Args& args) {
    // The count includes the partial itself, which the bound method supplies, so the caller passes
    // nothing.
    static constexpr Signature REDUCE{"partial.__reduce__", 1, 1, Wording::Exact};
    QV_TRY(check(REDUCE, args));
    // An instance of a class deriving from partial gives its class and its own attributes.
    const Value& self = args.positional[0];
    // Function, arguments and keywords are read from the body, while the type and attributes of a
    // deriving instance come from `self`, so both are kept.
    const Value& body = classes::without_body(self);
    const auto& p = *body.as<PartialObject>();
    // A new dict is filled, so changing the returned state does not change the partial.
    Value keywords = QV_TRY(value::make_dict());
    for (const auto& [k, v] : p.keywords)
        QV_TRY(value::dict_set(*value::dict_body(keywords), k, v));
    // Both start as None, and an instance without attributes leaves `attributes` that way.
    Value type, attributes;
    if (self.is(Kind::Instance)) {
        type = self.as<value::InstanceObject>()->cls;
        if (!self.as<value::InstanceObject>()->attrs.entries().empty())
            attributes = QV_TRY(functions::b_vars(Args{std::span<const Value>(&self, 1), {}}));
    } else {
        type = *QV_TRY(classes::module_class_of(self));
        attributes = QV_TRY(attributes_of(p));
    }
    // The order must match the four parts `partial_setstate` unpacks.
    const Value state[] = {p.function, QV_TRY(value::make_tuple(std::span<const Value>(p.args))),
                           keywords, attributes};
    return value::make_tuple({type, QV_TRY(value::make_tuple({p.function})),
                              QV_TRY(value::make_tuple(std::span<const Value>(state)))});
}

// The new state is checked and gathered in locals first, then its memory is charged, and the
// partial is written last. A rejected state thus leaves the old one whole.
Result<Value> partial_setstate(const Args& args) {
    static constexpr Signature SETSTATE{"partial.__setstate__", 2, 2, Wording::Exact};
    QV_TRY(check(SETSTATE, args));
    auto& p = *args.positional[0].as<PartialObject>();
    const Value& state = args.positional[1];
    const auto invalid = [] { return value::raise_error(Exc::TypeError, "invalid partial state"); };
    if (!state.is(Kind::Tuple) || value::tuple_items(state).size() != 4) return invalid();
    const auto parts = value::tuple_items(state);
    const Value &function = parts[0], &positional = parts[1], &keywords = parts[2],
                &attributes = parts[3];
    // Keywords and attributes may each be None, which gives an empty list or map below.
    if (!functions::is_callable(function) || !positional.is(Kind::Tuple) ||
        !(keywords.is_none() || keywords.is(Kind::Dict)) ||
        !(attributes.is_none() || attributes.is(Kind::Dict)))
        return invalid();
    std::vector<std::pair<Value, Value>> pairs;
    if (keywords.is(Kind::Dict)) {
        std::size_t pos = 0;
        const value::DictEntry* e = nullptr;
        while (value::dict_next(*value::dict_body(keywords), pos, e))
            pairs.emplace_back(e->key, e->value);
    }
    value::AttrMap attrs;
    if (attributes.is(Kind::Dict)) {
        std::size_t pos = 0;
        const value::DictEntry* e = nullptr;
        while (value::dict_next(*value::dict_body(attributes), pos, e)) {
            // Attributes are stored by symbol, so a key that is not a string has no place; the
            // partial is still untouched here.
            if (!e->key.is(Kind::String)) return invalid();
            attrs.set(str_symbol(e->key), e->value);
        }
    }
    // The sum is signed because a new state may be smaller. If each value measured 16, going from
    // three arguments to one would add 16 and take away 48, a change of -32.
    std::int64_t delta = static_cast<std::int64_t>(value::inline_size(function));
    delta -= static_cast<std::int64_t>(value::inline_size(p.function));
    for (const Value& a : value::tuple_items(positional))
        delta += static_cast<std::int64_t>(value::inline_size(a));
    for (const Value& a : p.args) delta -= static_cast<std::int64_t>(value::inline_size(a));
    // Keywords count by their values alone, attributes by value and name length. Old and new use
    // the same measure, so setting an identical state gives 0.
    for (const auto& kw : pairs) delta += static_cast<std::int64_t>(value::inline_size(kw.second));
    for (const auto& kw : p.keywords)
        delta -= static_cast<std::int64_t>(value::inline_size(kw.second));
    for (const auto& [name, v] : attrs.entries())
        delta += static_cast<std::int64_t>(value::inline_size(v) + symbol_text(name).size());
    for (const auto& [name, v] : p.attrs.entries())
        delta -= static_cast<std::int64_t>(value::inline_size(v) + symbol_text(name).size());
    // This can fail, so it comes before the first assignment; the old sizes above also had to be
    // read before then.
    QV_TRY(value::recharge_object(&p, delta));
    p.function = function;
    const auto items = value::tuple_items(positional);
    p.args.assign(items.begin(), items.end());
    p.keywords = std::move(pairs);
    p.attrs = std::move(attrs);
    // The map is empty for both None and an empty dict, so this flag keeps them apart for the next
    // `__reduce__`.
    p.has_dict = attributes.is(Kind::Dict);
    return Value();
}

constexpr Function PARTIAL_REDUCE{{"functools", "__reduce__"}, partial_reduce, {}, true};
constexpr Function PARTIAL_SETSTATE{{"functools", "__setstate__"}, partial_setstate, {}, true};

} // namespace

Result<std::optional<Value>> partial_state_method(const Value& p, std::string_view name) {
    const Function* fn = name == "__reduce__"     ? &PARTIAL_REDUCE
                         : name == "__setstate__" ? &PARTIAL_SETSTATE
                                                  : nullptr;
    if (!fn) return std::nullopt;
    // Binding puts `p` first among the arguments, where both functions expect it.
    return QV_TRY(value::make_bound_method(p, function_value(*fn), std::string(name)));
}

} // namespace quorvane::eval::modules::functools
