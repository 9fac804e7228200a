#include "eval/functions/methods/iterate.hpp"

#include <algorithm>

#include "eval/functions/methods/method_args.hpp"
#include "eval/iterate.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<void> add_dict_part(std::vector<Value>& out, const value::DictBody& d,
                           value::DictViewKind kind) {
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) {
        if (kind == value::DictViewKind::Keys)
            out.push_back(e->key);
        else if (kind == value::DictViewKind::Values)
            out.push_back(e->value);
        else
            out.push_back(QV_TRY(value::make_tuple({e->key, e->value})));
    }
    return {};
}

} // namespace

Result<std::vector<Value>> collect_items(const Value& iterable) {
    std::vector<Value> out;
    switch (iterable.kind()) {
    case Kind::List: return value::list_body(iterable)->items;
    case Kind::Tuple: {
        auto items = value::tuple_items(iterable);
        return std::vector<Value>(items.begin(), items.end());
    }
    case Kind::String: {
        std::string_view text = value::str_view(iterable);
        out.reserve(value::str_length(iterable));
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t start = pos;
            unicode::decode(text, pos);
            out.push_back(QV_TRY(value::make_str_sized(text.substr(start, pos - start), 1)));
        }
        return out;
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        std::string_view bytes = iterable.is(Kind::Bytes)
                                     ? value::bytes_view(iterable)
                                     : std::string_view(iterable.as<value::ByteArrayBody>()->bytes);
        for (unsigned char c : bytes) out.push_back(Value::from_int(c));
        return out;
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
        QV_TRY(add_dict_part(out, *value::dict_body(iterable), value::DictViewKind::Keys));
        return out;
    case Kind::DictView: {
        const Value view = QV_TRY(value::view_contents(iterable));
        QV_TRY(add_dict_part(out, *value::dict_body(view), value::dict_view_kind(view)));
        return out;
    }
    case Kind::Set:
    case Kind::Frozenset: {
        std::size_t pos = 0;
        const Value* item;
        while (value::set_next(*value::set_body(iterable), pos, item)) out.push_back(*item);
        return out;
    }
    case Kind::Range: {
        const auto* r = iterable.as<value::RangeObject>();
        const unsigned __int128 count = types::range_size(*r);
        QV_TRY(ensure_room(
            count > (1 << 30) ? UINT64_MAX : static_cast<std::uint64_t>(count) * value::LIST_SLOT));
        out.reserve(static_cast<std::size_t>(count));
        for (unsigned __int128 i = 0; i < count; ++i)
            out.push_back(QV_TRY(types::range_element(*r, i)));
        return out;
    }
    case Kind::Deque: {
        const auto& items = iterable.as<value::DequeBody>()->items;
        return std::vector<Value>(items.begin(), items.end());
    }
    case Kind::Lazy: {
        // An eagerly computed iterator: what is left of it, consumed.
        auto* lazy = iterable.as<value::LazyObject>();
        auto& items = lazy->items;
        std::size_t from = std::min<std::size_t>(lazy->position, items.size());
        out.assign(items.begin() + static_cast<std::ptrdiff_t>(from), items.end());
        lazy->position = items.size();
        return out;
    }
    default: break;
    }
    // Instances and the other iterables step through the evaluator's walk.
    return collect(iterable);
}

Result<std::vector<Value>> iterable_items(const Value& iterable, std::string_view refusal) {
    // One operation per item, as the builtins that gather an iterable charge.
    if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) {
        QV_TRY(charge_items(QV_TRY(types::len(iterable))));
        return collect_items(iterable);
    }
    Result<Walk> walk = Walk::start(iterable);
    if (!walk) {
        const EvalError& e = walk.error();
        if (e.is_exception() && e.value().is(Kind::Exception) &&
            value::exception_type_name(*value::exception_object(e.value())) == "TypeError")
            return value::raise_error(Exc::TypeError, std::string(refusal));
        return std::unexpected(walk.error());
    }
    std::vector<Value> items;
    Value item;
    while (QV_TRY(walk->next_charged(item))) items.push_back(item);
    return items;
}

} // namespace quorvane::eval::functions::methods
