// copy: shallow and deep copies. Immutable values are their own copies; containers and
// instances are rebuilt, a deep copy keeping a memo so shared and cyclic parts are copied once
// and keep their shape. User classes may define __copy__ and __deepcopy__.
#include <unordered_map>

#include "eval/api/core.hpp"
#include "eval/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules {

namespace {

using value::InstanceObject;

Result<Value> shallow_copy(const Value& x);

// The method `name` defined by the instance's class or a base of it.
bool class_defines(const Value& instance, std::string_view name) {
    Symbol s;
    if (!state::current().symbols.find(name, s)) return false;
    return lookup_in_mro(instance.as<InstanceObject>()->cls, s) != nullptr;
}

Result<Value> call_own_method(const Value& instance, std::string_view name,
                              std::span<const Value> args) {
    const Value method = QV_TRY(get_attribute(instance, state::current().symbols.intern(name)));
    return functions::call_value(method, Args{args, {}});
}

// A new instance of the same class holding the attributes (their values copied by `each`).
template <typename F>
Result<Value> rebuild_instance(const Value& instance, F&& each) {
    const auto* from = instance.as<InstanceObject>();
    Value copy = QV_TRY(value::make_instance(from->cls));
    auto& to = *copy.as<InstanceObject>();
    if (!from->body.is_none()) to.body = QV_TRY(shallow_copy(from->body));
    const auto entries = from->attrs.entries();
    for (const auto& [name, v] : entries)
        QV_TRY(value::instance_set_attr(to, name, QV_TRY(each(copy, v))));
    return copy;
}

Result<Value> shallow_copy(const Value& x) {
    switch (x.kind()) {
    case Kind::List: return value::make_list(value::list_body(x)->items);
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Set:
    case Kind::ByteArray:
    case Kind::Deque: return functions::call_method(x, SYM_copy, Args{});
    case Kind::Array:
        return value::make_array(value::array_typecode(x), value::list_body(x)->items);
    case Kind::Instance:
        if (class_defines(x, "__copy__")) return call_own_method(x, "__copy__", {});
        return rebuild_instance(x, [](const Value&, const Value& v) -> Result<Value> { return v; });
    default: return x;
    }
}

class DeepCopy {
public:
    Result<Value> copy(const Value& x) {
        if (!x.is_object()) return x;
        if (auto it = memo_.find(x.object()); it != memo_.end()) return it->second;
        cycle::DepthGuard depth(2);
        if (!depth.ok())
            return value::raise_error(
                Exc::RecursionError,
                "maximum recursion depth exceeded while calling a Python object");
        return grow_stack([&] { return copy_new(x); });
    }

private:
    Result<Value> remember(const Value& x, Value copy) {
        memo_.emplace(x.object(), copy);
        return copy;
    }

    Result<std::vector<Value>> copy_all(const std::vector<Value>& items) {
        std::vector<Value> out;
        out.reserve(items.size());
        for (const Value& v : items) out.push_back(QV_TRY(copy(v)));
        return out;
    }

    Result<Value> copy_dict(const Value& x) {
        Value d;
        if (x.is(Kind::DefaultDict))
            d = QV_TRY(value::make_defaultdict(x.as<value::DefaultDictBody>()->factory));
        else
            d = QV_TRY(value::make_dict(x.kind()));
        QV_TRY(remember(x, d));
        std::vector<value::DictEntry> entries;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(x), pos, e)) entries.push_back(*e);
        for (const value::DictEntry& entry : entries)
            QV_TRY(value::dict_set(*value::dict_body(d), QV_TRY(copy(entry.key)),
                                   QV_TRY(copy(entry.value))));
        return d;
    }

    Result<Value> copy_new(const Value& x) {
        switch (x.kind()) {
        case Kind::List: {
            Value list = QV_TRY(value::make_list());
            QV_TRY(remember(x, list));
            const std::vector<Value> items = value::list_body(x)->items;
            for (const Value& v : items)
                QV_TRY(value::list_append(*value::list_body(list), QV_TRY(copy(v))));
            return list;
        }
        case Kind::Tuple: {
            const auto items = value::tuple_items(x);
            std::vector<Value> copies;
            bool same = true;
            for (const Value& v : items) {
                copies.push_back(QV_TRY(copy(v)));
                same = same && copies.back().same_payload(v);
            }
            if (same) return x;
            // A cycle through the tuple may have copied it meanwhile.
            if (auto it = memo_.find(x.object()); it != memo_.end()) return it->second;
            return remember(x, QV_TRY(value::make_tuple(std::move(copies))));
        }
        case Kind::Dict:
        case Kind::OrderedDict:
        case Kind::Counter:
        case Kind::DefaultDict: return copy_dict(x);
        case Kind::Set:
        case Kind::Frozenset: {
            std::vector<Value> items;
            Value item;
            Walk walk = QV_TRY(Walk::start(x));
            while (QV_TRY(walk.next(item))) items.push_back(QV_TRY(copy(item)));
            return remember(x, QV_TRY(value::make_set_from(x.kind(), items)));
        }
        case Kind::Deque: {
            const auto* d = x.as<value::DequeBody>();
            Value out = QV_TRY(value::make_deque({}, d->maxlen));
            QV_TRY(remember(x, out));
            const std::vector<Value> items(d->items.begin(), d->items.end());
            for (const Value& v : items)
                QV_TRY(value::deque_push(*out.as<value::DequeBody>(), QV_TRY(copy(v)), false));
            return out;
        }
        case Kind::ByteArray:
        case Kind::Array: return remember(x, QV_TRY(shallow_copy(x)));
        case Kind::Instance: {
            if (class_defines(x, "__deepcopy__")) {
                const Value memo = QV_TRY(value::make_dict());
                return remember(x, QV_TRY(call_own_method(x, "__deepcopy__", {&memo, 1})));
            }
            const auto* from = x.as<InstanceObject>();
            Value out = QV_TRY(value::make_instance(from->cls));
            QV_TRY(remember(x, out));
            if (!from->body.is_none()) out.as<InstanceObject>()->body = QV_TRY(copy(from->body));
            const auto entries = from->attrs.entries();
            for (const auto& [name, v] : entries)
                QV_TRY(value::instance_set_attr(*out.as<InstanceObject>(), name, QV_TRY(copy(v))));
            return out;
        }
        default: return x;
        }
    }

    std::unordered_map<const value::Object*, Value> memo_;
};

Result<Value> copy(Args args) {
    static constexpr Signature COPY{"copy", "x", Wording::Python};
    const Bound<1> x = QV_TRY(bind<1>(COPY, args));
    return shallow_copy(*x[0]);
}

Result<Value> deepcopy(Args args) {
    // The memo is CPython's own bookkeeping; this copy keeps its own.
    static constexpr Signature DEEPCOPY{"deepcopy", "x, memo=None, _nil=[]", Wording::Python};
    const Bound<3> a = QV_TRY(bind<3>(DEEPCOPY, args));
    return DeepCopy().copy(*a[0]);
}

constexpr Function COPY_FUNCTIONS[] = {
    {{"copy", "copy"}, copy},
    {{"copy", "deepcopy"}, deepcopy},
};

} // namespace

const Module COPY_MODULE{"copy", COPY_FUNCTIONS};

} // namespace quorvane::eval::modules
