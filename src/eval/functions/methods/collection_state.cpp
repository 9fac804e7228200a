// __init__, __reduce__ and __reduce_ex__ of collections.deque and collections.OrderedDict.
#include "eval/functions/methods/collection_state.hpp"

#include "eval/api/core.hpp"
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/deque_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions {

Result<Value> reduce_collection(const Value& self, const Args& args, bool ex) {
    const Value& body = classes::without_body(self);
    // __reduce_ex__ is object's, which calls the type's __reduce__.
    if (ex)
        QV_TRY(check({"object.__reduce_ex__", 1, 1, Wording::Exact}, args));
    else
        QV_TRY(check({body.is(Kind::Deque) ? "deque.__reduce__" : "OrderedDict.__reduce__", 0, 0,
                      Wording::Exact},
                     args));
    Value cls;
    Value state;
    if (self.is(Kind::Instance)) {
        cls = self.as<value::InstanceObject>()->cls;
        if (!self.as<value::InstanceObject>()->attrs.entries().empty())
            state = QV_TRY(b_vars(Args{std::span<const Value>(&self, 1), {}}));
    } else {
        cls = *QV_TRY(classes::module_class_of(body));
    }
    if (body.is(Kind::Deque)) {
        Value arguments = QV_TRY(value::make_tuple({}));
        if (const auto& maxlen = body.as<value::DequeBody>()->maxlen) {
            const Value parts[] = {arguments, Value::from_int(static_cast<std::int64_t>(*maxlen))};
            arguments = QV_TRY(value::make_tuple(std::vector<Value>(parts, parts + 2)));
        }
        return value::make_tuple({cls, arguments, state, QV_TRY(builtins::builtin_iterator(body))});
    }
    const Value items = QV_TRY(call_method(body, SYM_items, {}));
    return value::make_tuple({cls, QV_TRY(value::make_tuple({})), state, Value(),
                              QV_TRY(builtins::builtin_iterator(items))});
}

namespace methods {

namespace {

// __init__ again: a list, a set, a bytearray and a deque take the new items (and bound) in
// place of the old, the dicts add them, as their constructors' arguments give.
Result<Value> collection_init(const Value& self, const Args& args) {
    QV_TRY(quorvane::eval::classes::init_body(self, args));
    return Value();
}

// object.__init__ of the types that make their values in __new__: it takes any arguments
// and leaves the value as it is.
Result<Value> made_value_init(const Value&, const Args&) {
    return Value();
}

Result<Value> collection_reduce(const Value& self, const Args& args) {
    return reduce_collection(self, args, false);
}

Result<Value> collection_reduce_ex(const Value& self, const Args& args) {
    return reduce_collection(self, args, true);
}

} // namespace

void add_collection_state_methods(MethodTable& t) {
    for (Kind kind :
         {Kind::List, Kind::Dict, Kind::DefaultDict, Kind::Counter, Kind::Set, Kind::ByteArray})
        t.add(kind, SYM___init__, collection_init);
    for (Kind kind :
         {Kind::None,   Kind::NotImplemented, Kind::Ellipsis, Kind::Bool,   Kind::Int,
          Kind::BigInt, Kind::Float,          Kind::Complex,  Kind::String, Kind::Bytes,
          Kind::Tuple,  Kind::Frozenset,      Kind::Range,    Kind::Slice,  Kind::MemoryView,
          Kind::Array,  Kind::Decimal,        Kind::Fraction, Kind::Date,   Kind::DateTime,
          Kind::Time,   Kind::TimeDelta,      Kind::TimeZone})
        t.add(kind, SYM___init__, made_value_init);
    for (Kind kind : {Kind::Deque, Kind::OrderedDict}) {
        t.add(kind, SYM___init__, collection_init);
        t.add(kind, SYM___reduce__, collection_reduce);
        t.add(kind, SYM___reduce_ex__, collection_reduce_ex);
    }
}

} // namespace methods

} // namespace quorvane::eval::functions
