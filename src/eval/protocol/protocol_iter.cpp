// The iteration protocol of instances: __iter__ giving an iterator that __next__ steps, or
// the old sequence protocol probing __getitem__ with 0, 1, ... until IndexError.
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/native_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

using value::raise_error;

namespace {

// The __next__ `m` of `iterator` called: false when it raises StopIteration.
Result<bool> call_next(const Value& m, const Value& iterator, Value& item) {
    Result<Value> r = call_dunder_entry(m, iterator);
    if (!r) {
        if (is_raised(r.error(), Exc::StopIteration)) return false;
        return fail(std::move(r).error());
    }
    item = std::move(*r);
    return true;
}

bool is_builtin_iterator(const Value& v) {
    return v.is(Kind::Lazy) || v.is(Kind::Generator) || v.is(Kind::BuiltinIter);
}

} // namespace

Result<UserIteration> user_iter(const Value& v) {
    // `__iter__ = None` in a class body declares its instances not iterable.
    const Value* m = value_dunder(v, value::DUNDER_ITER);
    if (m && !m->is_none()) {
        Value it = QV_TRY(call_dunder0(*m, v));
        if (is_builtin_iterator(it) || value_dunder(it, value::DUNDER_NEXT))
            return UserIteration{std::move(it), false};
        return raise_error(Exc::TypeError,
                           fill("iter() returned non-iterator of type '{}'", value::type_name(it)));
    }
    if (const Value* body = classes::container_body(v); body && !m)
        return UserIteration{QV_TRY(builtins::subclass_body_iterator(*body)), false};
    if (!m && value_dunder(v, value::DUNDER_GETITEM)) return UserIteration{v, true};
    return raise_error(Exc::TypeError, fill("'{}' object is not iterable", value::type_name(v)));
}

bool library_steps(const UserIteration& u) {
    const Value* m =
        value_dunder(u.iterator, u.by_index ? value::DUNDER_GETITEM : value::DUNDER_NEXT);
    return m && m->is(Kind::Function) && m->as<value::FunctionObject>()->globals;
}

Result<bool> user_next(const Value& iterator, Value& item) {
    const Value* m = value_dunder(iterator, value::DUNDER_NEXT);
    // An instance of a class deriving from an iterator type (map, enumerate) steps that one.
    if (const Value* body = m ? nullptr : classes::builtin_body(iterator);
        body && is_iterator(*body)) {
        std::optional<Value> next = QV_TRY(next_item(*body));
        if (!next) return false;
        item = std::move(*next);
        return true;
    }
    if (!m)
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not an iterator", value::type_name(iterator)));
    // A native __next__ failing with StopIteration ends the walk, as the class's own would.
    Result<value::NativeOutcome> native = builtins::run_native_method(*m, iterator, {}, item);
    if (!native) [[unlikely]] {
        if (is_raised(native.error(), Exc::StopIteration)) return false;
        return fail(std::move(native).error());
    }
    switch (*native) {
    case value::NativeOutcome::Done: return true;
    case value::NativeOutcome::End: return false;
    case value::NativeOutcome::Decline: break;
    }
    return call_next(*m, iterator, item);
}

Result<bool> user_next_written(const Value& iterator, Value& item) {
    const Value* m = value_dunder(iterator, value::DUNDER_NEXT);
    if (!m) return user_next(iterator, item);
    return call_next(*m, iterator, item);
}

Result<bool> user_item_at(const Value& sequence, std::int64_t index, Value& item) {
    const Value* m = value_dunder(sequence, value::DUNDER_GETITEM);
    if (!m) return false;
    Result<Value> r = call_dunder_entry(*m, sequence, Value::from_int(index));
    if (!r) {
        if (is_raised(r.error(), Exc::IndexError) || is_raised(r.error(), Exc::StopIteration))
            return false;
        return fail(std::move(r).error());
    }
    item = std::move(*r);
    return true;
}

Result<Value> user_reversed(const Value& v) {
    // `__reversed__ = None` in a class body declares its instances not reversible.
    if (const std::optional<Value> m = find_dunder(v, SYM___reversed__)) {
        if (m->is_none())
            return raise_error(Exc::TypeError,
                               fill("'{}' object is not reversible", value::type_name(v)));
        return call_dunder(*m, v, {});
    }
    // A body of a kind with a __reversed__ of its own (list, the dict kinds, deque) reverses as
    // it does, and so does any other body the class leaves its __len__ and __getitem__; else
    // the value is reversed as a sequence of its __getitem__ and length, the class's own or the
    // body's, and refused without them.
    const Value* body = classes::container_body(v);
    const bool own_items = find_dunder(v, SYM___getitem__).has_value();
    const bool own_length = find_dunder(v, SYM___len__).has_value();
    if (body) {
        bool own_reversed = false;
        switch (body->kind()) {
        case Kind::List:
        case Kind::Dict:
        case Kind::OrderedDict:
        case Kind::DefaultDict:
        case Kind::Counter:
        case Kind::Deque: own_reversed = true; break;
        default: break;
        }
        const bool indexed = !body->is(Kind::Set) && !body->is(Kind::Frozenset);
        if (own_reversed || (indexed && !own_items && !own_length))
            return functions::call_builtin(functions::builtin_value("reversed"),
                                           Args{std::span<const Value>(body, 1), {}});
        if (!indexed && !own_items)
            return raise_error(Exc::TypeError,
                               fill("'{}' object is not reversible", value::type_name(v)));
    } else if (!own_items) {
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not reversible", value::type_name(v)));
    }
    return builtins::reverse_sequence_iterator(v, QV_TRY(user_len(v)));
}

} // namespace quorvane::eval::protocol
