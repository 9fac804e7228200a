// Explicit dunder calls on builtin values (`(1).__add__(2)`, `xs.__len__()`): each behaves as
// the Python operation it names, with NotImplemented where the operand kinds do not match.
#include "eval/api/core.hpp"
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/inplace.hpp"
#include "eval/builtins/set_lookup.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "objects/datetime_value.hpp"
#include "objects/dict_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/symbol_names.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

namespace {

using types::ArithOp;
using types::CompareOp;

// A method name as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

bool is_number(Kind k) {
    switch (k) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Decimal:
    case Kind::Fraction: return true;
    default: return false;
    }
}

// A number's own arithmetic serves only the kinds it knows, as CPython's slots do:
// (1).__add__(0.5) and Decimal(1).__add__(0.5) are NotImplemented.
bool declines_arithmetic(const Value& self, const Value& other) {
    switch (self.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        return other.is(Kind::Float) || other.is(Kind::Complex) || other.is(Kind::Decimal) ||
               other.is(Kind::Fraction);
    case Kind::Float:
        return other.is(Kind::Complex) || other.is(Kind::Decimal) || other.is(Kind::Fraction);
    case Kind::Complex: return other.is(Kind::Decimal) || other.is(Kind::Fraction);
    case Kind::Fraction: return other.is(Kind::Decimal);
    case Kind::Decimal:
        return other.is(Kind::Float) || other.is(Kind::Complex) || other.is(Kind::Fraction);
    default: return false;
    }
}

bool is_sequence(Kind k) {
    return k == Kind::String || k == Kind::Bytes || k == Kind::ByteArray || k == Kind::List ||
           k == Kind::Tuple || k == Kind::Array;
}

// A number's arithmetic answers only numbers, a timedelta's sum and difference only
// timedeltas; a sequence's + and * take only what it concatenates or repeats by and fail at
// once, as CPython's sequence methods do ("can only concatenate list (not "int") to list").
// A value of a class deriving from a builtin type is read by its body, as the builtin type's
// own method reads its operand: (5).__add__(J(2)) is 7; so is a member of an enum mixing in
// the type.
const Value& operand_of(const Value& v) {
    return classes::without_body(v);
}

// The repetition of a sequence is an index slot, counted by an unnamed tuple unpacking:
// " expected 1 argument, got 0".
Result<void> check_repeat(std::string_view name, const Args& args) {
    if (!args.keywords.empty()) QV_TRY(check({name, 1, 1, Wording::Slot}, args));
    return check({"", 1, 1, Wording::Expected}, args);
}

template <ArithOp OP, bool REFLECTED, Name NAME>
Result<Value> binary(const Value& self, const Args& args) {
    if (OP == ArithOp::Mul && (is_sequence(self.kind()) || self.is(Kind::Deque)))
        QV_TRY(check_repeat(NAME.view(), args));
    else
        QV_TRY(check({NAME.view(), 1, 1, Wording::Slot}, args));
    const Value& given = args.positional[0];
    // A template's __mod__ formats its argument as given (an enum member shows as itself),
    // whatever its class: the method is the formatting, no operator asks a reflection.
    if (OP == ArithOp::Mod && !REFLECTED &&
        (self.is(Kind::String) || self.is(Kind::Bytes) || self.is(Kind::ByteArray)))
        return format::percent_format(self, given);
    const Value& other = operand_of(given);
    if (declines_arithmetic(self, other)) return Value::not_implemented();
    const Kind operand = other.kind();
    if (is_number(self.kind()) && !is_number(operand)) return Value::not_implemented();
    if (self.is(Kind::TimeDelta) && (OP == ArithOp::Add || OP == ArithOp::Sub) &&
        operand != Kind::TimeDelta)
        return Value::not_implemented();
    Value r = REFLECTED ? QV_TRY(types::binary_op(OP, other, self))
                        : QV_TRY(types::binary_op(OP, self, other));
    if (!r.is(Kind::NotImplemented) || !is_sequence(self.kind())) return r;
    if (OP == ArithOp::Add && !REFLECTED) return fail(types::binary_type_error(OP, self, given));
    if (OP == ArithOp::Mul)
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(given)));
    return r;
}

// __pow__ and __rpow__ of float, complex and Decimal take an optional modulus, counted as a
// ternary slot counts it: " expected at least 1 argument, got 0". A modulus other than None
// makes it pow() of three arguments.
template <bool REFLECTED, Name NAME>
Result<Value> power(const Value& self, const Args& args) {
    if (!args.keywords.empty()) QV_TRY(check({NAME.view(), 1, 1, Wording::Slot}, args));
    QV_TRY(check({"", 1, 2, Wording::Expected}, args));
    const Value& other = operand_of(args.positional[0]);
    if (declines_arithmetic(self, other)) return Value::not_implemented();
    if (args.positional.size() == 1 || args.positional[1].is_none())
        return REFLECTED ? types::binary_op(ArithOp::Pow, other, self)
                         : types::binary_op(ArithOp::Pow, self, other);
    const Value operands[] = {REFLECTED ? other : self, REFLECTED ? self : other,
                              args.positional[1]};
    return call_value(builtin_value("pow"), Args{operands, {}});
}

// A number's own comparison serves only the kinds below it in the tower, as CPython's slots
// do: (1).__eq__(1.0) is NotImplemented, the float's reflected method answers.
bool declines(const Value& self, const Value& other) {
    switch (self.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        return other.is(Kind::Float) || other.is(Kind::Complex) || other.is(Kind::Decimal) ||
               other.is(Kind::Fraction);
    case Kind::Float:
        return other.is(Kind::Complex) || other.is(Kind::Decimal) || other.is(Kind::Fraction);
    case Kind::Complex: return other.is(Kind::Decimal) || other.is(Kind::Fraction);
    case Kind::Fraction: return other.is(Kind::Decimal);
    case Kind::Decimal: return other.is(Kind::Complex);
    // The datetime types compare with their own kinds (a date with a datetime) alone.
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time:
    case Kind::TimeDelta:
    case Kind::TimeZone: {
        const Kind k = classes::without_body(other).kind();
        const bool dated = self.is(Kind::Date) || self.is(Kind::DateTime);
        return k != self.kind() && !(dated && (k == Kind::Date || k == Kind::DateTime));
    }
    default: return false;
    }
}

bool is_mapping(Kind k) {
    return k == Kind::Dict || k == Kind::OrderedDict || k == Kind::DefaultDict ||
           k == Kind::Counter;
}

bool is_set_like(const Value& v) {
    return v.is(Kind::Set) || v.is(Kind::Frozenset) ||
           (v.is(Kind::DictView) && value::dict_view_kind(v) != value::DictViewKind::Values);
}

// __eq__ and __ne__ of a builtin value answer only the kinds its type compares with (a
// subclass's value by its body), as CPython's rich comparisons do: "a".__eq__(1) and
// [1].__eq__((1,)) are NotImplemented, and a value with no comparison of its own (None, a dict's
// values) answers only itself. The other kinds are left to the general comparison.
bool equality_declines(const Value& self, const Value& given) {
    const Value& other = classes::without_body(given);
    const Kind o = other.kind();
    switch (self.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Decimal: return !is_number(o);
    // Fraction's __ne__ is object's, which asks its __eq__: that punts on a complex number off
    // the real axis.
    case Kind::Fraction:
        return !is_number(o) || (o == Kind::Complex && other.as<value::ComplexObject>()->imag != 0);
    case Kind::String:
    case Kind::Bytes:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Range:
    case Kind::Deque:
    case Kind::Slice:
    case Kind::Counter: return o != self.kind();
    case Kind::Array: return o != Kind::Array;
    // A bytearray and a memoryview compare with any buffer.
    case Kind::ByteArray:
    case Kind::MemoryView: return !types::buffer_bytes(other);
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict: return !is_mapping(o);
    case Kind::Set:
    case Kind::Frozenset: return !other.is(Kind::Set) && !other.is(Kind::Frozenset);
    case Kind::DictView:
        if (value::dict_view_kind(self) != value::DictViewKind::Values) return !is_set_like(other);
        return !self.same_payload(given);
    case Kind::None:
    case Kind::Ellipsis:
    case Kind::NotImplemented: return !self.same_payload(given);
    default: return false;
    }
}

// The orderings of bytes, arrays and sets answer only their own kinds (bytes, an array, or a set
// or frozenset), leaving a bytearray or a dict view to reflect; a memoryview has no order.
bool ordering_declines(const Value& self, const Value& given) {
    const Value& other = classes::without_body(given);
    if (self.is(Kind::Bytes)) return other.is(Kind::ByteArray);
    if (self.is(Kind::Array)) return !other.is(Kind::Array);
    if (self.is(Kind::MemoryView)) return true;
    if (self.is(Kind::Set) || self.is(Kind::Frozenset)) return other.is(Kind::DictView);
    return false;
}

template <CompareOp OP, Name NAME>
Result<Value> comparison(const Value& self, const Args& args) {
    QV_TRY(check({NAME.view(), 1, 1, Wording::Slot}, args));
    const Value& given = args.positional[0];
    // A subclass's value compares by its body, as the base type's own method reads it.
    const Value& other = classes::without_body(given);
    if (declines(self, other)) return Value::not_implemented();
    if constexpr (OP == CompareOp::Eq || OP == CompareOp::Ne) {
        if (equality_declines(self, given)) return Value::not_implemented();
        // A dict's values have no comparison of their own: only identity answers.
        if (self.is(Kind::DictView) && value::dict_view_kind(self) == value::DictViewKind::Values)
            return Value::from_bool(OP == CompareOp::Eq);
    } else if (ordering_declines(self, given)) {
        return Value::not_implemented();
    }
    // date's own comparison reads a datetime as its date, as CPython's does.
    if (self.is(Kind::Date) && other.is(Kind::DateTime)) {
        const value::CivilDate d = value::datetime_date(other);
        return types::compare(OP, self, value::make_date(d.year, d.month, d.day));
    }
    return types::compare(OP, self, other);
}

template <types::UnaryOp OP, Name NAME>
Result<Value> unary(const Value& self, const Args& args) {
    QV_TRY(check({NAME.view(), 0, 0, Wording::Slot}, args));
    return types::unary_op(OP, self);
}

// divmod() of the two operands, whose messages the methods share ("float divmod()").
template <bool REFLECTED, Name NAME>
Result<Value> dunder_divmod(const Value& self, const Args& args) {
    QV_TRY(check({NAME.view(), 1, 1, Wording::Slot}, args));
    const Value& other = operand_of(args.positional[0]);
    if (declines_arithmetic(self, other)) return Value::not_implemented();
    if (is_number(self.kind()) != is_number(other.kind()) ||
        (self.is(Kind::TimeDelta) && !other.is(Kind::TimeDelta)))
        return Value::not_implemented();
    const Value operands[] = {REFLECTED ? other : self, REFLECTED ? self : other};
    return call_value(builtin_value("divmod"), Args{operands, {}});
}

// The in-place operators of the mutable containers (`xs.__iadd__(ys)`): the container changed
// in place, or NotImplemented where its kind has no in-place form for the operand.
template <ast::Operator OP, Name NAME>
Result<Value> inplace(const Value& self, const Args& args) {
    if (OP == ast::Operator::Mult)
        QV_TRY(check_repeat(NAME.view(), args));
    else
        QV_TRY(check({NAME.view(), 1, 1, Wording::Slot}, args));
    const Value& other = args.positional[0];
    if (auto changed = QV_TRY(builtins::builtin_inplace_op(OP, self, other)))
        return std::move(*changed);
    // A sequence repeats in place by an index, whatever the operand.
    if (OP == ast::Operator::Mult)
        return value::raise_error(
            Exc::TypeError,
            fill("'{}' object cannot be interpreted as an integer", value::type_name(other)));
    return Value::not_implemented();
}

Result<Value> dunder_len(const Value& self, const Args& args) {
    QV_TRY(check({"__len__", 0, 0, Wording::Slot}, args));
    return Value::from_int(QV_TRY(types::len(self)));
}

// The type that defines __getitem__ or __contains__ as a method of its own (list and dict,
// dict, set and frozenset); empty for the types that reach them through slot wrappers.
std::string_view method_owner(const Value& self, bool getitem) {
    switch (self.kind()) {
    case Kind::List: return getitem ? "list" : "";
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter: return "dict";
    case Kind::Set: return getitem ? "" : "set";
    case Kind::Frozenset: return getitem ? "" : "frozenset";
    default: return "";
    }
}

// The one argument of __getitem__ or __contains__, counted as CPython's type of `self` does.
Result<const Value*> item_argument(const Value& self, std::string_view method, const Args& args) {
    const std::string_view owner = method_owner(self, method == "__getitem__");
    if (owner.empty()) {
        QV_TRY(check({method, 1, 1, Wording::Slot}, args));
        return &args.positional[0];
    }
    const std::string qualname = fill("{}.{}", owner, method);
    return one({qualname, 1, 1, Wording::Exact}, args);
}

Result<Value> dunder_contains(const Value& self, const Args& args) {
    QV_TRY(item_argument(self, "__contains__", args));
    // A substring test reads a value of a class deriving from str or bytes by its text.
    const bool text = self.is(Kind::String) || self.is(Kind::Bytes) || self.is(Kind::ByteArray);
    const Value& x = text ? operand_of(args.positional[0]) : args.positional[0];
    const auto lookup = [&](const Value& key) { return types::contains(self, key); };
    if (self.is(Kind::Set) || self.is(Kind::Frozenset))
        return Value::from_bool(QV_TRY(builtins::set_lookup(x, lookup)));
    return Value::from_bool(QV_TRY(lookup(x)));
}

// The index a slot wrapper of a sequence's item methods passes on: a deque reaches
// __getitem__, __setitem__ and __delitem__ through such wrappers, which read the key as an
// index-sized int whatever the item access would say of it; other kinds take the key as it is.
Result<Value> slot_index(const Value& self, const Value& key) {
    if (!self.is(Kind::Deque)) return key;
    const std::optional<Value> index = QV_TRY(types::index_int(key));
    if (!index)
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(key)));
    if (!index->is(Kind::Int)) return value::index_size_refused(Exc::OverflowError, key);
    return *index;
}

Result<Value> dunder_getitem(const Value& self, const Args& args) {
    const Value& key = *QV_TRY(item_argument(self, "__getitem__", args));
    return types::getitem(self, QV_TRY(slot_index(self, key)));
}

Result<Value> dunder_setitem(const Value& self, const Args& args) {
    // Counted by an unnamed tuple unpacking: " expected 2 arguments, got 1".
    QV_TRY(check({"__setitem__", 0, -1, Wording::Slot}, args));
    QV_TRY(check({"", 2, 2, Wording::Expected}, args));
    QV_TRY(set_item(self, QV_TRY(slot_index(self, args.positional[0])), args.positional[1]));
    return Value::none();
}

Result<Value> dunder_delitem(const Value& self, const Args& args) {
    QV_TRY(check({"__delitem__", 1, 1, Wording::Slot}, args));
    QV_TRY(types::delitem(self, QV_TRY(slot_index(self, args.positional[0]))));
    return Value::none();
}

Result<Value> dunder_str(const Value& self, const Args& args) {
    QV_TRY(check({"__str__", 0, 0, Wording::Slot}, args));
    if (self.is(Kind::String)) return self;
    return value::make_str(QV_TRY(value::str(self)));
}

Result<Value> dunder_repr(const Value& self, const Args& args) {
    QV_TRY(check({"__repr__", 0, 0, Wording::Slot}, args));
    return value::make_str(QV_TRY(value::repr(self)));
}

Result<Value> dunder_bool(const Value& self, const Args& args) {
    QV_TRY(check({"__bool__", 0, 0, Wording::Slot}, args));
    return Value::from_bool(QV_TRY(truthy(self)));
}

// __getnewargs__ of the types copy and pickle rebuild from their value: the value as its plain
// type holds it (a bool as its int), a complex number as its two parts.
Result<Value> dunder_getnewargs(const Value& self, const Args& args) {
    const bool integer = self.is(Kind::Bool) || self.is(Kind::Int) || self.is(Kind::BigInt);
    const std::string qualname =
        fill("{}.__getnewargs__", integer ? "int" : value::type_name(self));
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    if (self.is(Kind::Complex)) {
        const auto* c = self.as<value::ComplexObject>();
        return value::make_tuple({Value::from_float(c->real), Value::from_float(c->imag)});
    }
    if (self.is(Kind::Bool)) return value::make_tuple({Value::from_int(self.bool_value())});
    return value::make_tuple({self});
}

Result<Value> dunder_hash(const Value& self, const Args& args) {
    QV_TRY(check({"__hash__", 0, 0, Wording::Slot}, args));
    return Value::from_int(QV_TRY(value::hash_value(self)));
}

// The type that defines the __format__ a value has: bool and the containers inherit theirs.
std::string_view format_owner(const Value& self) {
    switch (self.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return "int";
    case Kind::Float: return "float";
    case Kind::Complex: return "complex";
    case Kind::String: return "str";
    case Kind::Decimal: return "Decimal";
    case Kind::Date:
    case Kind::DateTime: return "date";
    case Kind::Time: return "time";
    default: return "object";
    }
}

Result<Value> dunder_format(const Value& self, const Args& args) {
    const std::string_view owner = format_owner(self);
    const Value& given = *QV_TRY(one({fill("{}.__format__", owner), 1, 1, Wording::Exact}, args));
    // A format text of a class deriving from str is read by its text.
    const Value& spec = classes::without_body(given);
    if (!spec.is(Kind::String))
        return value::raise_error(Exc::TypeError,
                                  quorvane::fill("__format__() argument {}must be str, not {}",
                                                 owner == "date" || owner == "time" ? "1 " : "",
                                                 argument_type_name(given)));
    if (value::str_view(spec).empty()) return dunder_str(self, {});
    return value::make_str(QV_TRY(format::format_value(self, value::str_view(spec))));
}

// The method-wrapper `f.__call__` of a builtin callable calls it.
Result<Value> dunder_call(const Value& self, const Args& args) {
    return call_value(self, args);
}

Result<Value> dunder_iter(const Value& self, const Args& args) {
    QV_TRY(check({"__iter__", 0, 0, Wording::Slot}, args));
    return make_iterator(self);
}

// The type whose __reversed__ a value has ("odict_keys"), as CPython's qualified names give it.
std::string_view reversed_owner(const Value& self) {
    switch (self.kind()) {
    case Kind::List: return "list";
    case Kind::Range: return "range";
    case Kind::Deque: return "deque";
    case Kind::OrderedDict: return "OrderedDict";
    case Kind::DictView: return value::python_type_name(self);
    default: return "dict";
    }
}

Result<Value> dunder_reversed(const Value& self, const Args& args) {
    QV_TRY(check({fill("{}.__reversed__", reversed_owner(self)), 0, 0, Wording::Exact}, args));
    if (auto reversed = QV_TRY(builtins::builtin_reverse_iterator(self)))
        return std::move(*reversed);
    return value::raise_error(Exc::TypeError,
                              fill("'{}' object is not reversible", value::type_name(self)));
}

Result<Value> dunder_index(const Value& self, const Args& args) {
    QV_TRY(check({"__index__", 0, 0, Wording::Slot}, args));
    if (self.is(Kind::Bool)) return Value::from_int(self.bool_value() ? 1 : 0);
    return self;
}

// The kinds that are not user classes: every explicit dunder call on them lands here.
bool builtin_kind(int k) {
    Kind kind = static_cast<Kind>(k);
    return kind != Kind::Class && kind != Kind::Instance && kind != Kind::Exception &&
           kind != Kind::EnumMember;
}

} // namespace

void add_dunder_methods(MethodTable& t) {
    for (int k = 0; k < value::KIND_COUNT; ++k) {
        if (!builtin_kind(k)) continue;
        Kind kind = static_cast<Kind>(k);
        t.add(kind, SYM___eq__, comparison<CompareOp::Eq, "__eq__">);
        t.add(kind, SYM___ne__, comparison<CompareOp::Ne, "__ne__">);
        t.add(kind, SYM___lt__, comparison<CompareOp::Lt, "__lt__">);
        t.add(kind, SYM___le__, comparison<CompareOp::Le, "__le__">);
        t.add(kind, SYM___gt__, comparison<CompareOp::Gt, "__gt__">);
        t.add(kind, SYM___ge__, comparison<CompareOp::Ge, "__ge__">);
        t.add(kind, SYM___str__, dunder_str);
        t.add(kind, SYM___repr__, dunder_repr);
        t.add(kind, SYM___hash__, dunder_hash);
        t.add(kind, SYM___format__, dunder_format);
    }
    // __bool__ only on the types with a truth slot of their own; containers answer by length.
    t.add({Kind::None, Kind::NotImplemented, Kind::Bool, Kind::Int, Kind::BigInt, Kind::Float,
           Kind::Complex, Kind::Decimal, Kind::Range, Kind::TimeDelta, Kind::ChainMap},
          SYM___bool__, dunder_bool);
    const std::initializer_list<Kind> SIZED = {
        Kind::String,    Kind::Bytes,       Kind::ByteArray,   Kind::List,    Kind::Tuple,
        Kind::Dict,      Kind::OrderedDict, Kind::DefaultDict, Kind::Counter, Kind::Set,
        Kind::Frozenset, Kind::Range,       Kind::Deque,       Kind::Array,   Kind::DictView,
        Kind::ChainMap,  Kind::MemoryView};
    t.add({Kind::Bool, Kind::Int, Kind::BigInt, Kind::Float, Kind::Complex, Kind::String,
           Kind::Bytes, Kind::Tuple},
          SYM___getnewargs__, dunder_getnewargs);
    t.add({Kind::Function, Kind::Lambda, Kind::BoundMethod, Kind::ExceptionType,
           Kind::BuiltinTypeMethod, Kind::ModuleFunction, Kind::Partial, Kind::LruCache,
           Kind::OperatorGetter, Kind::SingleDispatch, Kind::UnboundClassMethod},
          SYM___call__, dunder_call);
    t.add(SIZED, SYM___len__, dunder_len);
    t.add(SIZED, SYM___iter__, dunder_iter);
    // A memoryview has no __contains__: `in` walks its items.
    t.add({Kind::String, Kind::Bytes, Kind::ByteArray, Kind::List, Kind::Tuple, Kind::Dict,
           Kind::OrderedDict, Kind::DefaultDict, Kind::Counter, Kind::Set, Kind::Frozenset,
           Kind::Range, Kind::Deque, Kind::Array, Kind::DictView, Kind::ChainMap},
          SYM___contains__, dunder_contains);
    const std::initializer_list<Kind> SUBSCRIPTABLE = {
        Kind::String, Kind::Bytes,       Kind::ByteArray,   Kind::List,      Kind::Tuple,
        Kind::Dict,   Kind::OrderedDict, Kind::DefaultDict, Kind::Counter,   Kind::Range,
        Kind::Deque,  Kind::Array,       Kind::ChainMap,    Kind::MemoryView};
    const std::initializer_list<Kind> MUTABLE = {
        Kind::ByteArray, Kind::List,  Kind::Dict,  Kind::OrderedDict, Kind::DefaultDict,
        Kind::Counter,   Kind::Deque, Kind::Array, Kind::ChainMap,    Kind::MemoryView};
    t.add({Kind::List, Kind::Range, Kind::Dict, Kind::OrderedDict, Kind::DefaultDict, Kind::Counter,
           Kind::Deque, Kind::DictView},
          SYM___reversed__, dunder_reversed);
    t.add(SUBSCRIPTABLE, SYM___getitem__, dunder_getitem);
    t.add(MUTABLE, SYM___setitem__, dunder_setitem);
    t.add(MUTABLE, SYM___delitem__, dunder_delitem);
    const std::initializer_list<Kind> NUMBERS = {Kind::Bool,    Kind::Int,     Kind::BigInt,
                                                 Kind::Float,   Kind::Complex, Kind::Decimal,
                                                 Kind::Fraction};
    // Each operator dunder on the kinds whose CPython type has it.
    const std::initializer_list<Kind> INTS = {Kind::Bool, Kind::Int, Kind::BigInt};
    const std::initializer_list<Kind> ADDS = {
        Kind::Bool,     Kind::Int,    Kind::BigInt, Kind::Float,     Kind::Complex, Kind::Decimal,
        Kind::Fraction, Kind::String, Kind::Bytes,  Kind::ByteArray, Kind::List,    Kind::Tuple,
        Kind::Counter,  Kind::Deque,  Kind::Array,  Kind::TimeDelta, Kind::Date,    Kind::DateTime};
    const std::initializer_list<Kind> RADDS = {
        Kind::Bool,    Kind::Int,      Kind::BigInt,    Kind::Float, Kind::Complex,
        Kind::Decimal, Kind::Fraction, Kind::TimeDelta, Kind::Date,  Kind::DateTime};
    const std::initializer_list<Kind> SUBS = {
        Kind::Bool,     Kind::Int,       Kind::BigInt,  Kind::Float,   Kind::Complex,
        Kind::Decimal,  Kind::Fraction,  Kind::Counter, Kind::Set,     Kind::Frozenset,
        Kind::DictView, Kind::TimeDelta, Kind::Date,    Kind::DateTime};
    const std::initializer_list<Kind> MULS = {
        Kind::Bool,    Kind::Int,      Kind::BigInt, Kind::Float, Kind::Complex,
        Kind::Decimal, Kind::Fraction, Kind::String, Kind::Bytes, Kind::ByteArray,
        Kind::List,    Kind::Tuple,    Kind::Deque,  Kind::Array, Kind::TimeDelta};
    const std::initializer_list<Kind> MODS = {
        Kind::Bool,     Kind::Int,    Kind::BigInt, Kind::Float,     Kind::Decimal,
        Kind::Fraction, Kind::String, Kind::Bytes,  Kind::ByteArray, Kind::TimeDelta};
    const std::initializer_list<Kind> BITS = {Kind::Bool,   Kind::Int,       Kind::BigInt,
                                              Kind::Set,    Kind::Frozenset, Kind::DictView,
                                              Kind::Counter};
    const std::initializer_list<Kind> ORS = {Kind::Bool,        Kind::Int,       Kind::BigInt,
                                             Kind::Set,         Kind::Frozenset, Kind::DictView,
                                             Kind::Counter,     Kind::Dict,      Kind::OrderedDict,
                                             Kind::DefaultDict, Kind::ChainMap};
    const std::initializer_list<Kind> DIVS = {Kind::Bool,     Kind::Int,      Kind::BigInt,
                                              Kind::Float,    Kind::Complex,  Kind::Decimal,
                                              Kind::Fraction, Kind::TimeDelta};
    const std::initializer_list<Kind> FLOORS = {Kind::Bool,     Kind::Int,     Kind::BigInt,
                                                Kind::Float,    Kind::Decimal, Kind::Fraction,
                                                Kind::TimeDelta};
    t.add(ADDS, SYM___add__, binary<ArithOp::Add, false, "__add__">);
    t.add(RADDS, SYM___radd__, binary<ArithOp::Add, true, "__radd__">);
    t.add(SUBS, SYM___sub__, binary<ArithOp::Sub, false, "__sub__">);
    t.add(SUBS, SYM___rsub__, binary<ArithOp::Sub, true, "__rsub__">);
    t.add(MULS, SYM___mul__, binary<ArithOp::Mul, false, "__mul__">);
    t.add(MULS, SYM___rmul__, binary<ArithOp::Mul, true, "__rmul__">);
    t.add(MODS, SYM___mod__, binary<ArithOp::Mod, false, "__mod__">);
    t.add(MODS, SYM___rmod__, binary<ArithOp::Mod, true, "__rmod__">);
    t.add(ORS, SYM___or__, binary<ArithOp::BitOr, false, "__or__">);
    t.add(ORS, SYM___ror__, binary<ArithOp::BitOr, true, "__ror__">);
    t.add(BITS, SYM___and__, binary<ArithOp::BitAnd, false, "__and__">);
    t.add(BITS, SYM___rand__, binary<ArithOp::BitAnd, true, "__rand__">);
    t.add(BITS, SYM___xor__, binary<ArithOp::BitXor, false, "__xor__">);
    t.add(BITS, SYM___rxor__, binary<ArithOp::BitXor, true, "__rxor__">);
    t.add(DIVS, SYM___truediv__, binary<ArithOp::TrueDiv, false, "__truediv__">);
    t.add(DIVS, SYM___rtruediv__, binary<ArithOp::TrueDiv, true, "__rtruediv__">);
    t.add(FLOORS, SYM___floordiv__, binary<ArithOp::FloorDiv, false, "__floordiv__">);
    t.add(FLOORS, SYM___rfloordiv__, binary<ArithOp::FloorDiv, true, "__rfloordiv__">);
    t.add(NUMBERS, SYM___rpow__, power<true, "__rpow__">);
    t.add(INTS, SYM___lshift__, binary<ArithOp::LShift, false, "__lshift__">);
    t.add(INTS, SYM___rlshift__, binary<ArithOp::LShift, true, "__rlshift__">);
    t.add(INTS, SYM___rshift__, binary<ArithOp::RShift, false, "__rshift__">);
    t.add(INTS, SYM___rrshift__, binary<ArithOp::RShift, true, "__rrshift__">);
    const std::initializer_list<Kind> GROWS = {Kind::List, Kind::ByteArray, Kind::Deque,
                                               Kind::Array};
    t.add(GROWS, SYM___iadd__, inplace<ast::Operator::Add, "__iadd__">);
    t.add(GROWS, SYM___imul__, inplace<ast::Operator::Mult, "__imul__">);
    const std::initializer_list<Kind> SETS = {Kind::Set};
    t.add(SETS, SYM___ior__, inplace<ast::Operator::BitOr, "__ior__">);
    t.add(SETS, SYM___iand__, inplace<ast::Operator::BitAnd, "__iand__">);
    t.add(SETS, SYM___ixor__, inplace<ast::Operator::BitXor, "__ixor__">);
    t.add(SETS, SYM___isub__, inplace<ast::Operator::Sub, "__isub__">);
    t.add({Kind::Dict, Kind::OrderedDict, Kind::DefaultDict, Kind::ChainMap}, SYM___ior__,
          inplace<ast::Operator::BitOr, "__ior__">);
    t.add(FLOORS, SYM___divmod__, dunder_divmod<false, "__divmod__">);
    t.add(FLOORS, SYM___rdivmod__, dunder_divmod<true, "__rdivmod__">);
    t.add(NUMBERS, SYM___neg__, unary<types::UnaryOp::Neg, "__neg__">);
    t.add(NUMBERS, SYM___pos__, unary<types::UnaryOp::Pos, "__pos__">);
    t.add(Kind::TimeDelta, SYM___neg__, unary<types::UnaryOp::Neg, "__neg__">);
    t.add(Kind::TimeDelta, SYM___pos__, unary<types::UnaryOp::Pos, "__pos__">);
    t.add(INTS, SYM___invert__, unary<types::UnaryOp::Invert, "__invert__">);
    t.add(INTS, SYM___index__, dunder_index);
    // __pow__ of ints takes the optional modulus: int.cpp; of the other numbers here.
    t.add({Kind::Float, Kind::Complex, Kind::Decimal, Kind::Fraction}, SYM___pow__,
          power<false, "__pow__">);
}

} // namespace quorvane::eval::functions::methods
