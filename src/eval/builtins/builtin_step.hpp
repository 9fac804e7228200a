// The step of a builtin iterator in line, for the code that steps one item at a time (walks, the
// builtin iterators and the itertools that wrap another iterator): the iterators over a list, a
// tuple or an ASCII str read their next item in place, every other step is step_builtin_into's.
#pragma once

#include <span>

#include "eval/builtins/builtin_iterators.hpp"
#include "objects/iterator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/one_char_str.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::builtins {

// Into `out`, the next item of a list, tuple or ASCII str iterator that has not reached its
// end, read in place (a character is the heap's shared one-char str); false for every other
// value and at the end, which the general step decides.
[[gnu::always_inline]] inline bool quick_builtin_item(const Value& iterator, Value& out) {
    if (!iterator.is(Kind::BuiltinIter)) return false;
    value::IteratorObject& it = *iterator.as<value::IteratorObject>();
    if (it.exhausted) return false;
    std::span<const Value> items;
    switch (it.name) {
    case value::BuiltinIterName::ListIterator: items = value::list_body(it.source)->items; break;
    case value::BuiltinIterName::TupleIterator: items = value::tuple_items(it.source); break;
    case value::BuiltinIterName::StrAsciiIterator: {
        const value::StrObject& s = *value::str_object(it.source);
        if (static_cast<std::uint64_t>(it.position) >= s.size) return false;
        const auto lead = static_cast<unsigned char>(s.data()[it.position]);
        value::Object* shared =
            lead < 0x80 ? value::made_one_char(value::current_heap(), lead) : nullptr;
        if (!shared) return false;
        ++it.position;
        out = Value::share(Kind::String, shared);
        return true;
    }
    default: return false;
    }
    if (static_cast<std::uint64_t>(it.position) >= items.size()) return false;
    out = items[static_cast<std::size_t>(it.position++)];
    return true;
}

// step_builtin_into(iterator, out) with the quick steps in line.
[[gnu::always_inline]] inline Result<bool> step_builtin_quick(const Value& iterator, Value& out) {
    if (quick_builtin_item(iterator, out)) [[likely]]
        return true;
    return step_builtin_into(iterator, out);
}

} // namespace quorvane::eval::builtins
