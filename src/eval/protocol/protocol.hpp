// The operator protocol of user classes: an instance is offered the dunder methods its class
// defines along its method resolution order before the builtin semantics decide. The
// operator layer (operators.cpp) calls in here only after a kind test finds an instance, so
// builtin values never pay for it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "eval/mapping_read.hpp"
#include "objects/error.hpp"
#include "objects/exception_kind.hpp"
#include "parser/ast.hpp"
#include "runtime/symbol.hpp"
#include "types/types.hpp"

namespace quorvane::state {
struct InterpreterState;
}

namespace quorvane::value {
struct ClassObject;
}

namespace quorvane::eval::protocol {

// The method `name` of the class of instance `v`, the first along its MRO; nothing for values
// whose class is no user class. Enum members, exceptions of user exception classes and classes
// with a metaclass find the methods their classes define too (`has_user_methods`), and fall
// back to their builtin behaviour when no method answers.
std::optional<Value> find_dunder(const Value& v, Symbol name);
bool has_user_methods(const Value& v);
// Calls a method found by find_dunder or value_dunder with `self` and `args`; the method is
// held while it runs.
Result<Value> call_dunder(const Value& method, const Value& self, std::span<const Value> args);
Result<Value> call_dunder0(const Value& method, const Value& self);
Result<Value> call_dunder1(const Value& method, const Value& self, const Value& arg);
// find_dunder, then call_dunder without arguments.
Result<std::optional<Value>> call_unary_dunder(const Value& self, Symbol name);
// False when the user class `cls` disables hashing (__hash__ = None, or __eq__ without
// __hash__ along its MRO).
bool class_hashable(const Value& cls);
// True when the raised exception of `e` is `type_name` or one of its subclasses.
bool is_raised(const EvalError& e, Exc type);
// True when `e` is a TypeError: raised, or reported by the value model (an unhashable builtin
// value's hash).
bool is_type_error(const EvalError& e);
// True when `e` raised the exception of a builtin class that `expected` is, with its text: the
// builtin layer's refusal of a body, to be told again naming the instance's class.
bool is_same_exception(const EvalError& e, const EvalError& expected);
// True when starting to iterate `v` failed with `e` because its type has neither __iter__ nor
// __getitem__: the failures a value after `*` reports as not an iterable.
bool not_iterable_type(const Value& v, const EvalError& e);

// `a op b` where a or b is an instance: forward and reflected dunders with CPython's
// subclass-first rule, then the builtin layer's TypeError.
// `inplace` names the augmented operator ("+=") in the TypeError.
Result<Value> user_binary_op(ast::Operator op, const Value& a, const Value& b, bool inplace);
// pow(a, b, m) where an operand is an instance: a's __pow__(b, m), as CPython tries only the
// base; otherwise the TypeError of types::pow_mod_unsupported.
Result<Value> user_pow_mod(const Value& a, const Value& b, const Value& m);
// divmod(a, b) where a or b is an instance: __divmod__ and __rdivmod__ as a binary operator.
Result<Value> user_divmod(const Value& a, const Value& b);
// int(v), float(v), complex(v) and round(v[, ndigits]) of an instance through __int__ (then
// __index__, __trunc__), __float__ (then __index__), __complex__ and __round__, with
// CPython's checks of the result; nothing when the class defines none of them.
Result<std::optional<Value>> user_int(const Value& v);
Result<std::optional<Value>> user_float(const Value& v);
Result<std::optional<Value>> user_complex(const Value& v);
Result<std::optional<Value>> user_round(const Value& v, const std::optional<Value>& ndigits);
// The dunders of `a op b` alone: what the first one to answer returned, else NotImplemented.
Result<Value> binary_dunders(ast::Operator op, const Value& a, const Value& b);
// `a op= b` where a is an instance: its in-place dunder, or nothing when it has none or it
// answered NotImplemented.
Result<std::optional<Value>> user_inplace_op(ast::Operator op, const Value& a, const Value& b);
// -v, +v, ~v of an instance.
Result<Value> user_unary_op(ast::UnaryOpKind op, const Value& v);

// A rich comparison where a or b is an instance: what the dunder returned, identity for
// == and != without one, else CPython's TypeError.
Result<Value> user_compare(types::CompareOp op, const Value& a, const Value& b);
// The comparison methods alone: what the first one to answer returned, else NotImplemented.
Result<Value> compare_dunders(types::CompareOp op, const Value& a, const Value& b);

// functools.total_ordering(cls): the class derives the ordering methods it lacks from the
// first of __lt__, __le__, __gt__, __ge__ it defines or inherits (ValueError "must define
// at least one ordering operation: < > <= >=" when none).
Result<void> add_total_ordering(const Value& cls);
// `self op other` (an ordering) for an instance whose class has no method of that name but
// derives one from total_ordering; NotImplemented otherwise.
Result<Value> derived_order(types::CompareOp op, const Value& self, const Value& other);

// Flag and IntFlag members: the member of `cls` whose value is `v` (a pseudo-member when no
// member has it); `a op b` for |, & and ^ where an operand is a flag member (nothing when the
// operands do not combine: the builtin layer then decides); ~v; `needle in flag` (TypeError
// "unsupported operand type(s) for 'in': '{}' and '{}'" for a needle of another kind); the
// single-bit members a flag holds, ascending, which iterating it gives.
Result<Value> flag_member(const Value& cls, std::int64_t v);
// Flag's own _missing_: the member or pseudo-member a value no member has stands for, under
// the class's boundary; ValueError for a value it refuses.
Result<Value> flag_lookup(const Value& cls, const Value& v);
Result<std::optional<Value>> flag_binary_op(ast::Operator op, const Value& a, const Value& b);
Result<std::optional<Value>> flag_invert(const Value& v);
bool is_flag(const Value& v);
Result<bool> flag_contains(const Value& container, const Value& needle);
std::vector<Value> flag_items(const Value& member);
// The members iterating a Flag or IntFlag class gives: its single-bit ones, in definition
// order (combinations and a zero member are left out, as aliases are).
std::vector<Value> flag_class_members(const Value& cls);
// Every bit the members of a Flag or IntFlag class use (0 for another class).
std::int64_t flag_mask_of(const value::ClassObject& c);

// bool(v), len(v) and `needle in container` for an instance.
Result<bool> user_truthy(const Value& v);
Result<std::int64_t> user_len(const Value& v);
Result<bool> user_contains(const Value& container, const Value& needle);
// v.__index__() as an int, for instances that define it; nothing otherwise.
Result<std::optional<Value>> user_index(const Value& v);

// iter(v) of an instance: the iterator its __iter__ returned (an instance with __next__ or a
// builtin iterator), or `v` itself when it iterates by __getitem__ alone (`by_index`).
// TypeError "'{}' object is not iterable", "iter() returned non-iterator of type '{}'".
struct UserIteration {
    Value iterator;
    bool by_index = false;
};
Result<UserIteration> user_iter(const Value& v);
// Whether the method that steps `u` (__next__, or __getitem__ by index) was defined by a library
// source: such an iterator stands for a builtin one, which no cap on the count of steps bounds.
bool library_steps(const UserIteration& u);
// One step of a user iterator (__next__) or of the old sequence protocol (__getitem__ with
// 0, 1, ...): false at the end (StopIteration; IndexError for __getitem__).
Result<bool> user_next(const Value& iterator, Value& item);
// The same step by the __next__ function of the class as written, past the method in C++ that
// stands for it (which declined the instance).
Result<bool> user_next_written(const Value& iterator, Value& item);
Result<bool> user_item_at(const Value& sequence, std::int64_t index, Value& item);

// reversed(v) of an instance: its __reversed__, or its items by __getitem__ from __len__ - 1
// down to 0; TypeError "'{}' object is not reversible" without them.
Result<Value> user_reversed(const Value& v);

// A user mapping (an instance with a keys() method) read as CPython's dict(), dict.update()
// and `{**m}` read it, or as `read` says (`mapping_items`), as a new dict; nothing for other
// values.
Result<std::optional<Value>> user_mapping_as_dict(const Value& v,
                                                  MappingRead read = MappingRead::Merge);

// container[key], container[key] = v and del container[key] where the container or the key
// is an instance: the container's dunders, or a sequence indexed by the key's __index__.
Result<Value> user_getitem(const Value& container, const Value& key);
Result<void> user_setitem(const Value& container, const Value& key, const Value& v);
Result<void> user_delitem(const Value& container, const Value& key);

// The value model's hooks for equality, hashing, ordering and formatting of instances.
void install_protocol_hooks(state::InterpreterState& s);

} // namespace quorvane::eval::protocol
