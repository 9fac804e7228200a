// repr() and str() of every kind with a text form; expected texts are CPython's (without
// addresses).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/range_slice.hpp"
#include "types/array_items.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::Kind;
using value::DecimalKind;

namespace {

// Pairs a value with its expected repr and str, and check() compares both. The tests build tables
// of these for scalars, containers, and classes or enum members, then run the table through
// check(). Texts that need several steps, such as self-containing lists, failing reprs, exceptions
// and functions with an address, are compared directly in their own tests.
struct TextCase {
    Value value;
    const char* repr;
    const char* str; // null: the same as repr
};

void check(const TextCase& c) {
    // Both comparisons are non-fatal, so one wrong text does not hide the other. The str check
    // prints the expected repr to identify the row.
    EXPECT_EQ(repr_of(c.value), c.repr);
    EXPECT_EQ(str_of(c.value), c.str ? c.str : c.repr) << c.repr;
}

// Shortens the enum rows; the class is passed in so that several members can belong to one class.
Value member(const Value& cls, const char* name, Value v, value::EnumKind kind) {
    return ok(value::make_enum_member(cls, name, std::move(v), kind));
}

} // namespace

TEST_F(ValueTest, ScalarTexts) {
    const double max = std::numeric_limits<double>::max();
    // Many rows sit on either side of a formatting limit: 1e16 needs an exponent and
    // 9999999999999998.0 does not; Decimal 1E-7 does and 0.000001 does not. A timedelta of -1
    // microsecond is kept as -1 day plus 86399 seconds and 999999 microseconds. A zone of -18000
    // seconds likewise shows 86400 - 18000 = 68400 seconds. The bytes literal is split after \x00
    // because the following A would otherwise be read as another hex digit.
    const TextCase cases[] = {
        {None_(), "None", nullptr},
        {Value::ellipsis(), "Ellipsis", nullptr},
        {Value::not_implemented(), "NotImplemented", nullptr},
        {B(true), "True", nullptr},
        {I(-42), "-42", nullptr},
        {Big("-100000000000000000000"), "-100000000000000000000", nullptr},
        {F(1e16), "1e+16", nullptr},
        {F(9999999999999998.0), "9999999999999998.0", nullptr},
        {F(0.0001), "0.0001", nullptr},
        {F(0.00001), "1e-05", nullptr},
        {F(-0.0), "-0.0", nullptr},
        {F(max), "1.7976931348623157e+308", nullptr},
        {F(5e-324), "5e-324", nullptr},
        {F(0.1 + 0.2), "0.30000000000000004", nullptr},
        {F(NAN), "nan", nullptr},
        {F(-INFINITY), "-inf", nullptr},
        {C(-0.0, 0.0), "(-0+0j)", nullptr},
        {C(0.0, 2.0), "2j", nullptr},
        {C(1.5, -0.5), "(1.5-0.5j)", nullptr},
        {S("it's"), "\"it's\"", "it's"},
        {S("a'b\"c\n"), "'a\\'b\"c\\n'", "a'b\"c\n"},
        {S("\xc2\xa0\xc3\xa9\xe2\x80\x8d"), "'\\xa0\xc3\xa9\\u200d'",
         "\xc2\xa0\xc3\xa9\xe2\x80\x8d"},
        {Bytes(std::string("\x00"
                           "A\x7f'",
                           4)),
         "b\"\\x00A\\x7f'\"", nullptr},
        {ok(value::make_bytearray("ab")), "bytearray(b'ab')", nullptr},
        {R(0, 5, 1), "range(0, 5)", nullptr},
        {R(0, 5, 2), "range(0, 5, 2)", nullptr},
        {ok(value::make_slice(I(1), S("a"), None_())), "slice(1, 'a', None)", nullptr},
        {Dec(15, 1), "Decimal('1.5')", "1.5"},
        {Dec(0, -3), "Decimal('0E+3')", "0E+3"},
        {Dec(0, 0, DecimalKind::NegZero), "Decimal('-0')", "-0"},
        {Dec(1, 7), "Decimal('1E-7')", "1E-7"},
        {Dec(1, 6), "Decimal('0.000001')", "0.000001"},
        {Dec(0, 2), "Decimal('0.00')", "0.00"},
        {Dec(15, -2), "Decimal('1.5E+3')", "1.5E+3"},
        {Dec(0, 0, DecimalKind::Nan), "Decimal('NaN')", "NaN"},
        {Dec(0, 0, DecimalKind::NegInf), "Decimal('-Infinity')", "-Infinity"},
        {Frac(1, 2), "Fraction(1, 2)", "1/2"},
        {Frac(3, 1), "Fraction(3, 1)", "3"},
        {value::make_date(2020, 1, 2), "datetime.date(2020, 1, 2)", "2020-01-02"},
        {value::make_time(3723000000LL), "datetime.time(1, 2, 3)", "01:02:03"},
        {value::make_time(3720000005LL), "datetime.time(1, 2, 0, 5)", "01:02:00.000005"},
        {value::make_datetime({2020, 1, 2}, (3 * 3600 + 4 * 60 + 5) * 1000000LL + 6,
                              value::HeldZone{0}),
         "datetime.datetime(2020, 1, 2, 3, 4, 5, 6, tzinfo=datetime.timezone.utc)",
         "2020-01-02 03:04:05.000006+00:00"},
        {value::make_datetime({2020, 1, 2}, (3 * 3600 + 4 * 60) * 1000000LL,
                              value::HeldZone{-18000}),
         "datetime.datetime(2020, 1, 2, 3, 4, tzinfo=datetime.timezone(datetime.timedelta(days=-1, "
         "seconds=68400)))",
         "2020-01-02 03:04:00-05:00"},
        {value::make_timedelta(-1),
         "datetime.timedelta(days=-1, seconds=86399, microseconds=999999)",
         "-1 day, 23:59:59.999999"},
        {value::make_timedelta(0), "datetime.timedelta(0)", "0:00:00"},
        {value::make_timedelta(2 * 86400000000LL + 11045000006LL),
         "datetime.timedelta(days=2, seconds=11045, microseconds=6)", "2 days, 3:04:05.000006"},
        {value::make_timezone(19800LL * 1000000),
         "datetime.timezone(datetime.timedelta(seconds=19800))", "UTC+05:30"},
        {value::make_timezone(3661LL * 1000000),
         "datetime.timezone(datetime.timedelta(seconds=3661))", "UTC+01:01:01"},
        {value::make_timezone(0), "datetime.timezone.utc", "UTC"},
    };
    for (const TextCase& c : cases) check(c);
}

TEST_F(ValueTest, ContainerTexts) {
    // Counter text is sorted by falling count, and equal counts keep insertion order: b (3), d
    // (2.5), then a and c (1 each).
    Value counter =
        D({{S("a"), I(1)}, {S("b"), I(3)}, {S("c"), I(1)}, {S("d"), F(2.5)}}, Kind::Counter);
    // The counts 1 and 'x' cannot be ordered against each other, so the expected text falls back
    // to insertion order instead of failing.
    Value mixed_counts = D({{S("a"), I(1)}, {S("b"), S("x")}}, Kind::Counter);
    // Empty containers matter here because several change shape: a one-element tuple keeps its
    // comma, an empty OrderedDict or Counter drops its argument, and an empty array drops its
    // list. An array of 'u' is written as one string and not as a list of characters.
    const TextCase cases[] = {
        {T({}), "()", nullptr},
        {T({I(1)}), "(1,)", nullptr},
        {T({S("a"), F(1.5)}), "('a', 1.5)", nullptr},
        {L({}), "[]", nullptr},
        {L({I(1), S("x"), T({})}), "[1, 'x', ()]", nullptr},
        {D({}), "{}", nullptr},
        {D({{C(1.0, 0.0), I(0)}, {S("it's"), L({})}}), "{(1+0j): 0, \"it's\": []}", nullptr},
        {D({}, Kind::OrderedDict), "OrderedDict()", nullptr},
        {D({{S("a"), I(1)}}, Kind::OrderedDict), "OrderedDict([('a', 1)])", nullptr},
        {D({}, Kind::Counter), "Counter()", nullptr},
        {counter, "Counter({'b': 3, 'd': 2.5, 'a': 1, 'c': 1})", nullptr},
        {mixed_counts, "Counter({'a': 1, 'b': 'x'})", nullptr},
        {value::make_dict_view(D({{I(1), S("v")}}), value::DictViewKind::Items),
         "dict_items([(1, 'v')])", nullptr},
        {value::make_dict_view(D({}), value::DictViewKind::Keys), "dict_keys([])", nullptr},
        {ok(quorvane::types::make_array_of('i', {I(1), I(2)})), "array('i', [1, 2])", nullptr},
        {ok(value::make_array('d')), "array('d')", nullptr},
        {ok(quorvane::types::make_array_of('u', {S("a"), S("b")})), "array('u', 'ab')", nullptr},
        {ok(value::make_defaultdict(Value::static_name(Kind::BuiltinName, "int"))),
         "defaultdict(<class 'int'>, {})", nullptr},
    };
    for (const TextCase& c : cases) check(c);
}

TEST_F(ValueTest, SelfContainingContainersWriteEllipses) {
    Value list = L({I(1)});
    // The list now holds itself, so repr must notice a container it is already writing or it would
    // not end.
    ASSERT_TRUE(value::list_append(*value::list_body(list), list));
    EXPECT_EQ(repr_of(list), "[1, [...]]");
    Value dict = D({});
    ASSERT_TRUE(value::dict_set(*value::dict_body(dict), S("self"), dict));
    EXPECT_EQ(repr_of(dict), "{'self': {...}}");
    // Two appearances of one list side by side are both written in full.
    Value inner = L({I(2)});
    // The guard may cover just the containers being written at the moment. If it remembered
    // finished ones too, the second [2] would turn into [...].
    EXPECT_EQ(repr_of(L({inner, inner})), "[[2], [2]]");
}

TEST_F(ValueTest, DeepNestingFailsLikeCPython) {
    Value v = L({});
    // Each round wraps the previous list in a new one, giving 5001 levels, which is more than repr
    // accepts.
    for (int i = 0; i < 5000; ++i) v = L({v});
    // Called directly because repr_of would report the expected failure as a test failure.
    auto r = value::repr(v);
    ASSERT_FALSE(r);
    // Checked before value() is read, since the next line needs an actual exception object.
    ASSERT_TRUE(r.error().is_exception());
    EXPECT_EQ(repr_of(r.error().value()),
              "RecursionError('maximum recursion depth exceeded while getting the repr of an "
              "object')");
}

TEST_F(ValueTest, ExceptionTexts) {
    Value key_error = ok(value::key_error(S("a")));
    EXPECT_EQ(repr_of(key_error), "KeyError('a')");
    // The str of a KeyError is the repr of its key, so the quotes stay; other exceptions give the
    // bare message.
    EXPECT_EQ(str_of(key_error), "'a'");
    EXPECT_EQ(value::type_name(key_error), "KeyError");
    // An empty message means no arguments at all, so the repr is ValueError() and not
    // ValueError('').
    Value empty = ok(value::new_exception(quorvane::Exc::ValueError, ""));
    EXPECT_EQ(repr_of(empty), "ValueError()");
    EXPECT_EQ(str_of(empty), "");
    // With two arguments the str is that of the whole argument tuple.
    Value two = ok(value::new_exception_args(quorvane::exc_type_value(quorvane::Exc::ValueError),
                                             T({S("a"), I(1)})));
    EXPECT_EQ(str_of(two), "('a', 1)");
    Value json = ok(value::new_exception(quorvane::Exc::JSONDecodeError, "x"));
    EXPECT_EQ(repr_of(json), "JSONDecodeError('x')");
    // The group reuses `empty`, whose own repr must appear inside the group's repr.
    Value group = ok(value::new_exception_group(
        quorvane::exc_type_value(quorvane::Exc::ExceptionGroup), "msg", {empty}));
    EXPECT_EQ(str_of(group), "msg (1 sub-exception)");
    EXPECT_EQ(repr_of(group), "ExceptionGroup('msg', [ValueError()])");
    // Two members need the plural "sub-exceptions", and the empty message leaves the space before
    // the count.
    Value group2 = ok(value::new_exception_group(
        quorvane::exc_type_value(quorvane::Exc::ExceptionGroup), "", {empty, key_error}));
    EXPECT_EQ(str_of(group2), " (2 sub-exceptions)");
    // The argument is just the operation's name; index_error adds the rest of the sentence.
    EXPECT_EQ(repr_of(ok(value::index_error("pop"))), "IndexError('pop index out of range')");
}

TEST_F(ValueTest, NamedAndRecordTexts) {
    Value cls = ok(value::make_class("Color", {}));
    Value func = ok(value::make_function(Kind::Function));
    // The pointer reaches the object that `func` holds, so the name set through it appears in the
    // repr checked at the end.
    value::FunctionObject* f = func.as<value::FunctionObject>();
    f->qualname = "outer.<locals>.inner";
    // The enum kind changes str but not repr: RED is Color.RED when Plain and 1 when Int. The Flag
    // member has an empty name, so the value stands in for it: <Color: 0> and Color(0). The
    // BuiltinName rows show that the name decides the form, a function for "len" and a class for
    // "list".
    const TextCase cases[] = {
        {cls, "<class '__main__.Color'>", nullptr},
        {member(cls, "RED", I(1), value::EnumKind::Plain), "<Color.RED: 1>", "Color.RED"},
        {member(cls, "RED", I(1), value::EnumKind::Int), "<Color.RED: 1>", "1"},
        {member(cls, "", I(0), value::EnumKind::Flag), "<Color: 0>", "Color(0)"},
        {Value::static_name(Kind::BuiltinName, "len"), "<built-in function len>", nullptr},
        {Value::static_name(Kind::BuiltinName, "list"), "<class 'list'>", nullptr},
        {Value::static_name(Kind::Type, "int"), "<class 'int'>", nullptr},
        {Value::static_name(Kind::Type, "typing.List[int]"), "typing.List[int]", nullptr},
        {quorvane::exc_type_value(quorvane::Exc::ValueError), "<class 'ValueError'>", nullptr},
        {Value::static_name(Kind::Module, "math"), "<module 'math'>", nullptr},
    };
    for (const TextCase& c : cases) check(c);
    // The text ends in an address that differs between runs, so just the start is compared. rfind
    // with position 0 can match at the beginning alone, which makes this a prefix test.
    EXPECT_EQ(repr_of(func).rfind("<function outer.<locals>.inner at 0x", 0), 0u);
}

// type_name gives the module-qualified name for types outside builtins, such as datetime.date. For
// a type object, python_type_name gives the name of the type it stands for. is_builtin_type_name
// separates names of types from names of functions, so "len" is refused.
TEST_F(ValueTest, TypeNamesAreCPythons) {
    EXPECT_EQ(value::type_name(ok(value::make_dict(Kind::OrderedDict))), "collections.OrderedDict");
    EXPECT_EQ(value::type_name(value::make_date(2000, 1, 1)), "datetime.date");
    EXPECT_EQ(value::type_name(Value::static_name(Kind::BuiltinName, "len")),
              "builtin_function_or_method");
    EXPECT_EQ(value::python_type_name(Value::static_name(Kind::Type, "int")), "int");
    EXPECT_TRUE(value::is_builtin_type_name("staticmethod"));
    EXPECT_FALSE(value::is_builtin_type_name("len"));
}
