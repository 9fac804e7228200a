// types/: the semantics of the builtin kinds: operators, comparisons, item access, iteration,
// conversions, sorting. It may include objects/, numeric/, text/ and runtime/ headers, never
// eval/: user-class behaviour comes through objects/value_hooks.hpp.
//
// Builtin type semantics: what each builtin kind does for the operators, item access,
// membership, length and iteration, without user dunder methods (the operator layer consults
// those first and falls back to this one).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::value {
struct RangeObject;
}

namespace quorvane::types {

enum class ArithOp : std::uint8_t {
    Add,
    Sub,
    Mul,
    MatMul,
    TrueDiv,
    FloorDiv,
    Mod,
    Pow,
    LShift,
    RShift,
    BitAnd,
    BitOr,
    BitXor,
};
enum class UnaryOp : std::uint8_t { Neg, Pos, Invert };
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

// Each gives Value::not_implemented() when the operands' kinds do not support the operation.
// Values of user classes (instances, their exceptions) always decline here; members of int and
// str enums stand for their values. Eq and Ne answer for every pair of builtin values
// (identity and structural equality), so they decline only for values of user classes.
Result<Value> binary_op(ArithOp op, const Value& a, const Value& b);
Result<Value> unary_op(UnaryOp op, const Value& v);
Result<Value> compare(CompareOp op, const Value& a, const Value& b);
// The order of two sets, frozensets or set-like dict views: subset and superset, as their
// comparisons define it.
Result<bool> set_order(CompareOp op, const Value& a, const Value& b);
// `a + b` of two str values, checked against the memory limit before the result is made.
Result<Value> str_concat(const Value& a, const Value& b);
// `a + b` of two lists or of two tuples, checked the same way.
Result<Value> sequence_concat(const Value& a, const Value& b);

// "+", "//", "<=", ...
std::string_view arith_symbol(ArithOp op);
std::string_view compare_symbol(CompareOp op);
// CPython's TypeError when no operand supports the operation (raised TypeError values):
// "unsupported operand type(s) for {}: '{}' and '{}'", "can only concatenate str (not "int")
// to str", "can't multiply sequence by non-int of type '{}'", "bad operand type for unary -:
// '{}'", "'<' not supported between instances of '{}' and '{}'". `inplace` names the
// augmented operator ("+=") in the unsupported-operand text.
EvalError binary_type_error(ArithOp op, const Value& a, const Value& b, bool inplace = false);
EvalError unary_type_error(UnaryOp op, const Value& v);
// The same texts naming the types `ta` and `tb` (`type`): the classes of instances whose
// builtin bodies `a` and `b` are ("unsupported operand type(s) for +: 'F' and 'str'").
EvalError binary_type_error(ArithOp op, const Value& a, const Value& b, bool inplace,
                            std::string_view ta, std::string_view tb);
EvalError unary_type_error(UnaryOp op, std::string_view type);
EvalError compare_type_error(CompareOp op, const Value& a, const Value& b);

// container[key], container[key] = v, del container[key]: CPython's errors for kinds that do
// not support them.
Result<Value> getitem(const Value& container, const Value& key);
Result<void> setitem(const Value& container, const Value& key, Value v);
Result<void> delitem(const Value& container, const Value& key);
// d[key] of a dict of a builtin kind: a Counter gives 0 for a missing key, a defaultdict with a
// factory makes and stores the value.
Result<Value> dict_item(const Value& d, const Value& key);

// ValueError "slice step cannot be zero".
EvalError zero_slice_step();

// A slice's start, stop and step resolved against a length, as CPython's slice.indices()
// (zero_slice_step(), TypeError for indices that are not ints).
struct SliceIndices {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t step;
    std::int64_t length; // the number of indices it covers

    // The i-th index it covers, for i below length (a running sum would step past the end
    // after the last one, overflowing for steps near the int64 range).
    std::int64_t at(std::int64_t i) const { return start + i * step; }
};
Result<SliceIndices> slice_indices(const Value& slice, std::int64_t length);
// The bounds of a slice as ints, every __index__ of them run, before any length is read (as
// CPython unpacks a slice first): a mutable container adjusts them to the length it has then.
struct SliceBounds {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t step;
};
Result<SliceBounds> slice_bounds(const Value& slice);
Result<SliceBounds> slice_bounds(const Value& start, const Value& stop, const Value& step);
SliceIndices clip_slice(const SliceBounds& bounds, std::int64_t length);
// The same of the bounds `start:stop:step` themselves (None for an absent one).
Result<SliceIndices> slice_indices(const Value& start, const Value& stop, const Value& step,
                                   std::int64_t length);
// Whether container[a:b:c] and container[a:b:c] = v are decided from the bounds alone, with no
// slice object made: str, list and tuple reads, list stores.
inline bool reads_slice_in_place(const Value& container) {
    return container.is(Kind::String) || container.is(Kind::List) || container.is(Kind::Tuple);
}
// container[start:stop:step] of a str, list or tuple.
Result<Value> getslice(const Value& container, const Value& start, const Value& stop,
                       const Value& step);
// list[start:stop:step] = v, v not an instance.
Result<void> list_setslice(const Value& list, const Value& start, const Value& stop,
                           const Value& step, const Value& v);
// The element count of range(start, stop, step), exact (it may pass 2^63 - 1).
unsigned __int128 range_length(std::int64_t start, std::int64_t stop, std::int64_t step);

// Ranges on exact integers (range_bounds.cpp), for bounds of any size.
// range(start, stop, step) of ints (Int or BigInt), the step not 0.
Result<Value> make_range(const Value& start, const Value& stop, const Value& step);
// Bound 0 (start), 1 (stop) or 2 (step) as an int.
Value range_bound(const value::RangeObject& r, int which);
// The element count as an int.
Result<Value> range_len(const value::RangeObject& r);
// The element count, saturated at 2^128 - 1 (no walk reaches the end of such a range).
unsigned __int128 range_size(const value::RangeObject& r);
// Element `i`, below range_size.
Result<Value> range_element(const value::RangeObject& r, unsigned __int128 i);
// The position of an int (or an integral float) in the range; none when it is not an element.
Result<std::optional<Value>> range_find(const value::RangeObject& r, const Value& x);
// r[index] for an int index (IndexError "range object index out of range").
Result<Value> range_at(const value::RangeObject& r, const Value& index);
// r[slice]: a range, as CPython maps the slice's positions through the range.
Result<Value> range_slice(const value::RangeObject& r, const Value& slice);
bool range_equal(const value::RangeObject& a, const value::RangeObject& b);
Result<std::int64_t> range_hash(const value::RangeObject& r);

// An index-like value, what CPython's operator.index accepts, as an Int or BigInt: ints, bools,
// members of int enums and instances whose class defines __index__ (its TypeError "__index__
// returned non-int (type {})" passes); none for every other value.
Result<std::optional<Value>> index_int(const Value& v);

// Whether each element of the set-like `x` (a set, or a dict's keys or items) is in the set-like
// `y`, as CPython's dict views test it: `x` walked in place with its changed-size checks, an
// operation per element, each tested by `y`'s own membership test.
Result<bool> all_contained_in(const Value& x, const Value& y);
// `needle in container`.
Result<bool> contains(const Value& container, const Value& needle);
// len(v).
Result<std::int64_t> len(const Value& v);

// A live walk over a builtin iterable: lists by index, dicts and sets with their
// changed-size checks. `next` gives nothing at the end. `expected_size` holds the size the walk
// began with, or for an OrderedDict and its views and for a deque the count of its changes
// (walk_stamp): as in CPython, reordering one (move_to_end, rotate) under a walk fails it too.
class Iteration {
public:
    Result<std::optional<Value>> next();

    Value iterable;
    std::int64_t position = 0;
    std::int64_t expected_size = -1;
    // The last (key, value) pair of a dict's items, refilled when the consumer has let it go.
    Value last_pair;
    // A walk over a dict or its view: the entries it has still to give, as CPython's dict
    // iterator counts them down. Finding one more fails the walk ("dictionary keys changed
    // during iteration", its keys replaced at the same size) and ends it (ENDED). -1: not
    // counted (other walks, and those of older snapshots).
    std::int64_t left = -1;
    static constexpr std::int64_t ENDED = -2;
};
Result<Iteration> start_iteration(const Value& iterable);
// The RuntimeErrors of a walk over a set or a dict whose size changed under it.
EvalError set_changed_size();
EvalError dict_changed_size();
EvalError dict_keys_changed();
// "OrderedDict mutated during iteration", and whether a walk over `v` checks for it.
EvalError ordered_dict_mutated();
bool ordered_walk(const Value& v);
// What a walk over `v` keeps to tell a change under it.
std::int64_t walk_stamp(const Value& v);

// Sorts `items` in place, stably, by `key` (None: the items themselves), as list.sort does:
// keys are computed once each through call_value, compared with `<` only (values of user
// classes through the operator layer's hook), reverse keeps equal items in their order. The
// first failure of a key or a comparison ends the sort and is returned; the items are then
// left in their original order.
Result<void> sort_values(std::vector<Value>& items, const Value& key, bool reverse);

// round(v) and round(v, ndigits) for bool, int, float, Fraction and Decimal: ties to even;
// without ndigits an int. Other kinds decline with Value::not_implemented().
Result<Value> round_number(const Value& v, std::optional<std::int64_t> ndigits);
// int(x) of a float: ValueError "cannot convert float NaN to integer", OverflowError "cannot
// convert float infinity to integer".
Result<Value> float_to_int(double x);

// int(text, base) (base 0 or 2..36) of a str's text, or of bytes read as they are when
// `from_bytes`: ValueError "invalid literal for int() with base {}: {}" naming the str or bytes;
// more than 4300 digits in a base that is not a power of two, or text longer than max_int_bits
// allows, are refused before they are converted.
Result<Value> int_from_text(std::string_view text, int base, bool from_bytes = false);
// int.to_bytes and int.from_bytes (bytes, bytearray, or a list or tuple of ints).
Result<Value> int_to_bytes(const Value& v, std::int64_t length, bool little, bool is_signed);
Result<Value> int_from_bytes(const Value& bytes, bool little, bool is_signed);
// bytes.fromhex: whitespace only between pairs of digits.
Result<Value> bytes_fromhex(std::string_view text);
// complex(text): ValueError "complex() arg is a malformed string" when the text is no complex
// literal, or "could not convert string to complex: {}" naming the str when an underscore
// stands anywhere but between two digits. Text that is not ASCII may hold Unicode whitespace
// and decimal digits of any script; the walk charges the bytes it reads.
Result<std::pair<double, double>> complex_from_text(std::string_view text);

// isinstance(v, T) and issubclass(A, B) where T, A and B name builtin types or abstract base
// classes of collections.abc and typing ("int", "dict", "Iterable", "collections.abc.Set");
// none when the name is neither (a user class: the class runtime decides).
std::optional<bool> isinstance_builtin(const Value& v, std::string_view type_name);
std::optional<bool> issubclass_builtin(std::string_view a, std::string_view b);
// "Iterable", "collections.abc.Sized", "typing.Mapping": a name of an abstract base class.
bool is_abc_name(std::string_view name);

// pow(base, exp, mod) for ints of any size, with Python's signs and modular inverses.
Result<Value> pow_mod(const Value& base, const Value& exp, const Value& mod);
// TypeError "unsupported operand type(s) for ** or pow(): ..." naming the three operand types.
Result<Value> pow_mod_unsupported(std::string_view base, std::string_view exp,
                                  std::string_view mod);
// id(v): never an address.
Value object_id(const Value& v);

} // namespace quorvane::types
