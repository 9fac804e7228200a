// Decimal methods against CPython's decimal module in its default context.
#include "methods_test_support.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/class_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

using namespace qvtest;

namespace {

// The parse result is used unchecked, so the text must be a valid decimal. Digits beyond the
// working precision survive the parse: ln of the value with 32 nines in the table comes out as
// -1E-32, whereas rounding that operand to 28 digits first would make it 1 and its ln 0.
Value X(std::string_view text) {
    return *quorvane::decimal::decimal_from_text(text, quorvane::decimal::current_context());
}

} // namespace

// The default context has 28 digits and rounds half to even, so 1.25 quantized to 0.1 gives 1.2,
// while ROUND_HALF_UP gives 1.3. The expected text pins the exponent as well as the value. An
// exact root takes half the operand's exponent, rounded down: 4.00 has exponent -2 and gives 2.0,
// and 0.000 has -3 and gives 0.00. An inexact result fills all 28 digits, which is why exp of
// 1E-30 shows 27 zeros after the point while exp of 0 is a plain 1.
TEST_F(MethodsTest, DecimalMethods) {
    // Several rows sit at the limits of the context. Quantizing 1 to 1E-26 needs 27 digits and
    // fits, while 1E-30 needs 31 and raises. The quotient of 1E+30 by 0.7 has 31 digits, so
    // remainder_near reports DivisionImpossible. The smallest exponent is -999999 - 27 = -1000026,
    // where exp of -1E+999999 ends as a zero. Results just above that lose digits: exp of -2302585
    // lies near 1E-1000000 and has room for 26 decimals, so 27 digits are left.
    Case cases[] = {
        {X("2"), "sqrt", {}, "Decimal('1.414213562373095048801688724')"},
        {X("4"), "sqrt", {}, "Decimal('2')"},
        {X("4.00"), "sqrt", {}, "Decimal('2.0')"},
        {X("0.04"), "sqrt", {}, "Decimal('0.2')"},
        {X("-0"), "sqrt", {}, "Decimal('-0')"},
        {X("0.000"), "sqrt", {}, "Decimal('0.00')"},
        {X("-5"), "sqrt", {}, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("2"), "sqrt", {I(1)}, "!TypeError: optional argument must be a context"},
        {X("1"), "exp", {}, "Decimal('2.718281828459045235360287471')"},
        {X("2"), "exp", {}, "Decimal('7.389056098930650227230427461')"},
        {X("0"), "exp", {}, "Decimal('1')"},
        {X("0.00"), "exp", {}, "Decimal('1')"},
        {X("1E-30"), "exp", {}, "Decimal('1.000000000000000000000000000')"},
        {X("-1E-30"), "exp", {}, "Decimal('1.000000000000000000000000000')"},
        {X("0.1"), "exp", {}, "Decimal('1.105170918075647624811707826')"},
        {X("-1E-999999"), "exp", {}, "Decimal('1.000000000000000000000000000')"},
        {X("2000000"), "exp", {}, "Decimal('9.200395643397245398035182681E+868588')"},
        {X("-2000000"), "exp", {}, "Decimal('1.086909779491558990559113177E-868589')"},
        {X("230258"), "exp", {}, "Decimal('6.009164306777098563632308780E+99999')"},
        {X("-2302585"), "exp", {}, "Decimal('1.09745520065358664358291822E-1000000')"},
        {X("1E+999999"), "exp", {}, "!decimal.Overflow: [<class 'decimal.Overflow'>]"},
        {X("-1E+999999"), "exp", {}, "Decimal('0E-1000026')"},
        {X("Infinity"), "exp", {}, "Decimal('Infinity')"},
        {X("-Infinity"), "exp", {}, "Decimal('0')"},
        {X("NaN"), "exp", {}, "Decimal('NaN')"},
        {X("-12.5"), "exp", {}, "Decimal('0.000003726653172078670992924851476')"},
        {X("1.000"), "exp", {}, "Decimal('2.718281828459045235360287471')"},
        {X("2"), "ln", {}, "Decimal('0.6931471805599453094172321215')"},
        {X("0.5"), "ln", {}, "Decimal('-0.6931471805599453094172321215')"},
        {X("1.000"), "ln", {}, "Decimal('0')"},
        {X("0"), "ln", {}, "Decimal('-Infinity')"},
        {X("-1"), "ln", {}, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("Infinity"), "ln", {}, "Decimal('Infinity')"},
        {X("1E+100000"), "ln", {}, "Decimal('230258.5092994045684017991455')"},
        {X("0.99999999999999999999999999999999"),
         "ln",
         {},
         "Decimal('-1.000000000000000000000000000E-32')"},
        {X("1.0000000000000000000000000000000000001"),
         "ln",
         {},
         "Decimal('1.000000000000000000000000000E-37')"},
        {X("12345678901234567890.123"), "ln", {}, "Decimal('43.95983778920252055739680235')"},
        {X("1E-500"), "ln", {}, "Decimal('-1151.292546497022842008995727')"},
        {X("100"), "log10", {}, "Decimal('2')"},
        {X("0.001"), "log10", {}, "Decimal('-3')"},
        {X("1000"), "log10", {}, "Decimal('3')"},
        {X("2"), "log10", {}, "Decimal('0.3010299956639811952137388947')"},
        {X("123"), "log10", {}, "Decimal('2.089905111439397931804439753')"},
        {X("1E-100000"), "log10", {}, "Decimal('-100000')"},
        {X("1"), "log10", {}, "Decimal('0')"},
        {X("0"), "log10", {}, "Decimal('-Infinity')"},
        {X("-2"), "log10", {}, "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("1.1"), "log10", {}, "Decimal('0.04139268515822504075019997124')"},
        {X("1.25"), "quantize", {X("0.01")}, "Decimal('1.25')"},
        {X("1.25"), "quantize", {X("0.1")}, "Decimal('1.2')"},
        {X("1.25"), "quantize", {X("0.1"), S("ROUND_HALF_UP")}, "Decimal('1.3')"},
        {X("1.21"), "quantize", {X("0.1"), S("ROUND_05UP")}, "Decimal('1.2')"},
        {X("1.25"),
         "quantize",
         {X("0.1"), I(5)},
         "!TypeError: valid values for rounding are:\n  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, "
         "ROUND_DOWN,\n   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n   ROUND_05UP]"},
        {X("1.25"),
         "quantize",
         {X("0.1"), S("X")},
         "!TypeError: valid values for rounding are:\n  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, "
         "ROUND_DOWN,\n   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n   ROUND_05UP]"},
        {X("1"),
         "quantize",
         {X("1E-30")},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("1"), "quantize", {X("1E-26")}, "Decimal('1.00000000000000000000000000')"},
        {X("1"), "quantize", {I(1)}, "Decimal('1')"},
        {X("1"),
         "quantize",
         {S("a")},
         "!TypeError: conversion from str to Decimal is not supported"},
        {X("1"),
         "quantize",
         {F(1.5)},
         "!TypeError: conversion from float to Decimal is not supported"},
        {X("NaN"), "quantize", {I(1)}, "Decimal('NaN')"},
        {X("1"),
         "quantize",
         {X("Infinity")},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("2.5"), "to_integral", {}, "Decimal('2')"},
        {X("3.5"), "to_integral", {}, "Decimal('4')"},
        {X("2.5"), "to_integral_value", {S("ROUND_UP")}, "Decimal('3')"},
        {X("2.5"),
         "to_integral",
         {I(5)},
         "!TypeError: valid values for rounding are:\n  [ROUND_CEILING, ROUND_FLOOR, ROUND_UP, "
         "ROUND_DOWN,\n   ROUND_HALF_UP, ROUND_HALF_DOWN, ROUND_HALF_EVEN,\n   ROUND_05UP]"},
        {X("-2.5"), "to_integral_exact", {}, "Decimal('-2')"},
        {X("Infinity"), "to_integral", {}, "Decimal('Infinity')"},
        {X("10"), "remainder_near", {I(3)}, "Decimal('1')"},
        {X("11"), "remainder_near", {I(3)}, "Decimal('-1')"},
        {X("10"),
         "remainder_near",
         {I(0)},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("1.5"), "remainder_near", {X("1")}, "Decimal('-0.5')"},
        {X("2.5"), "remainder_near", {X("1")}, "Decimal('0.5')"},
        {X("-7"), "remainder_near", {X("4")}, "Decimal('1')"},
        {X("Infinity"),
         "remainder_near",
         {I(3)},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("3"), "remainder_near", {X("Infinity")}, "Decimal('3')"},
        {X("1E+30"),
         "remainder_near",
         {X("0.7")},
         "!decimal.InvalidOperation: [<class 'decimal.DivisionImpossible'>]"},
        {X("123.45"), "adjusted", {}, "2"},
        {X("0.00123"), "adjusted", {}, "-3"},
        {X("0"), "adjusted", {}, "0"},
        {X("0.00"), "adjusted", {}, "-2"},
        {X("Infinity"), "adjusted", {}, "0"},
        {X("1"), "adjusted", {I(1)}, "!TypeError: Decimal.adjusted() takes no arguments (1 given)"},
        {X("1.5"), "as_integer_ratio", {}, "(3, 2)"},
        {X("-0"), "as_integer_ratio", {}, "(0, 1)"},
        {X("1.5E+3"), "as_integer_ratio", {}, "(1500, 1)"},
        {X("-0.125"), "as_integer_ratio", {}, "(-1, 8)"},
        {X("Infinity"),
         "as_integer_ratio",
         {},
         "!OverflowError: cannot convert Infinity to integer ratio"},
        {X("NaN"), "as_integer_ratio", {}, "!ValueError: cannot convert NaN to integer ratio"},
        {X("-1.5"), "copy_abs", {}, "Decimal('1.5')"},
        {X("-Infinity"), "copy_abs", {}, "Decimal('Infinity')"},
        {X("1.5"), "copy_negate", {}, "Decimal('-1.5')"},
        {X("0"), "copy_negate", {}, "Decimal('-0')"},
        {X("-Infinity"), "copy_negate", {}, "Decimal('Infinity')"},
        {X("1.5"), "copy_sign", {X("-0")}, "Decimal('-1.5')"},
        {X("-0"), "copy_sign", {I(1)}, "Decimal('0')"},
        {X("1.5"), "copy_sign", {X("-Infinity")}, "Decimal('-1.5')"},
        {X("1"),
         "copy_sign",
         {S("x")},
         "!TypeError: conversion from str to Decimal is not supported"},
        {X("100"), "normalize", {}, "Decimal('1E+2')"},
        {X("1.23"), "normalize", {}, "Decimal('1.23')"},
        {X("0.00"), "normalize", {}, "Decimal('0')"},
        {X("-0.00"), "normalize", {}, "Decimal('-0')"},
        {X("1E+5"), "normalize", {}, "Decimal('1E+5')"},
        {X("1.2345678901234567890123456789012"),
         "normalize",
         {},
         "Decimal('1.234567890123456789012345679')"},
        {X("Infinity"), "normalize", {}, "Decimal('Infinity')"},
        {X("1"), "normalize", {I(1)}, "!TypeError: optional argument must be a context"},
        {X("1.2E+3"), "scaleb", {I(2)}, "Decimal('1.2E+5')"},
        {X("1"),
         "scaleb",
         {X("2.0")},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("1"),
         "scaleb",
         {X("Infinity")},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("Infinity"), "scaleb", {I(2)}, "Decimal('Infinity')"},
        {X("NaN"), "scaleb", {I(1)}, "Decimal('NaN')"},
        {X("1"),
         "scaleb",
         {Big("100000000000000000000")},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("5"), "scaleb", {I(999999)}, "Decimal('5E+999999')"},
        {X("1"),
         "scaleb",
         {F(1.5)},
         "!TypeError: conversion from float to Decimal is not supported"},
        {X("1"), "compare", {I(2)}, "Decimal('-1')"},
        {X("1"), "compare", {X("1.00")}, "Decimal('0')"},
        {X("NaN"), "compare", {I(1)}, "Decimal('NaN')"},
        {X("1"), "compare", {X("-0")}, "Decimal('1')"},
        {X("-Infinity"), "compare", {I(1)}, "Decimal('-1')"},
        {X("1"),
         "compare",
         {F(1.5)},
         "!TypeError: conversion from float to Decimal is not supported"},
        {X("1"), "compare", {}, "!TypeError: function missing required argument 'other' (pos 1)"},
        {X("1"),
         "compare",
         {I(1), I(2), I(3)},
         "!TypeError: function takes at most 2 arguments (3 given)"},
        {X("1"), "compare", {I(1), Value::none()}, "Decimal('0')"},
        {X("1"), "compare_total", {X("1.0")}, "Decimal('1')"},
        {X("-1"), "compare_total", {X("-1.0")}, "Decimal('-1')"},
        {X("-0"), "compare_total", {X("0")}, "Decimal('-1')"},
        {X("1"), "compare_total", {X("NaN")}, "Decimal('-1')"},
        {X("NaN"), "compare_total", {X("Infinity")}, "Decimal('1')"},
        {X("Infinity"), "compare_total", {X("NaN")}, "Decimal('-1')"},
        {X("NaN"), "compare_total", {X("NaN")}, "Decimal('0')"},
        {X("-0.00"), "compare_total", {X("-0")}, "Decimal('1')"},
        {X("0.00"), "compare_total", {X("0")}, "Decimal('-1')"},
        {X("Infinity"), "compare_total", {X("Infinity")}, "Decimal('0')"},
        {X("5"), "compare_total", {X("-Infinity")}, "Decimal('1')"},
        {X("-3"), "compare_total", {X("2")}, "Decimal('-1')"},
        {X("1"), "fma", {I(2), I(3)}, "Decimal('5')"},
        {X("1"), "fma", {X("Infinity"), I(1)}, "Decimal('Infinity')"},
        {X("12345678901234567890123456789"),
         "fma",
         {I(10), I(1)},
         "Decimal('1.234567890123456789012345679E+29')"},
        {X("1"), "fma", {I(2)}, "!TypeError: function missing required argument 'third' (pos 2)"},
        {X("0"),
         "fma",
         {X("Infinity"), I(1)},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("2.5"), "__floor__", {}, "2"},
        {X("-2.5"), "__ceil__", {}, "-2"},
        {X("NaN"), "__floor__", {}, "!ValueError: cannot convert NaN to integer"},
        {X("Infinity"), "__ceil__", {}, "!OverflowError: cannot convert Infinity to integer"},
        {X("-2.7"), "__trunc__", {}, "-2"},
        {X("2.5"), "__int__", {}, "2"},
        {X("2.5"), "__round__", {}, "2"},
        {X("2.567"), "__round__", {I(2)}, "Decimal('2.57')"},
        {X("1E+30"),
         "__round__",
         {I(2)},
         "!decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {X("-1.5"), "__abs__", {}, "Decimal('1.5')"},
        {X("-0"), "__abs__", {}, "Decimal('0')"},
        {X("1.23456789012345678901234567890"),
         "__abs__",
         {},
         "Decimal('1.234567890123456789012345679')"},
        {X("1.5"), "__float__", {}, "1.5"},
        {X("-0"), "__float__", {}, "-0.0"},
        {X("2.5"),
         "__floor__",
         {I(1)},
         "!TypeError: Decimal.__floor__() takes no arguments (1 given)"},
        {X("1.5"), "conjugate", {}, "Decimal('1.5')"},
        {X("1"), "is_nan", {}, "False"},
        {X("NaN"), "is_nan", {}, "True"},
        {X("NaN"), "is_qnan", {}, "True"},
        {X("NaN"), "is_snan", {}, "False"},
        {X("Infinity"), "is_finite", {}, "False"},
        {X("-0"), "is_finite", {}, "True"},
        {X("-Infinity"), "is_infinite", {}, "True"},
        {X("-0"), "is_signed", {}, "True"},
        {X("0"), "is_signed", {}, "False"},
        {X("0.00"), "is_zero", {}, "True"},
        {X("Infinity"), "is_zero", {}, "False"},
        {X("1"), "is_zero", {I(1)}, "!TypeError: Decimal.is_zero() takes no arguments (1 given)"},
    };
    // Many rows share a method, so a failure prints the receiver's repr with the method name.
    // remainder_near takes the nearest multiple and, on a tie, the even quotient: 11 by 3 uses 4
    // and leaves -1, 1.5 by 1 uses 2 and leaves -0.5, and 2.5 by 1 also uses 2 and leaves 0.5.
    // compare_total orders representations as well as values: 1.0 comes before 1, -1 before -1.0,
    // -0 before 0, and NaN after Infinity, whereas compare treats 1 and 1.00 as equal.
    for (auto& c : cases)
        EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected)
            << ok(quorvane::value::repr(c.receiver)) << "." << c.method;
}

// The table above passes no keywords, so the binding of names to parameters is checked here. The
// cases cover a parameter given by name, one given twice, an unknown name and a method that takes
// no keywords.
TEST_F(MethodsTest, DecimalMethodKeywords) {
    EXPECT_EQ(call(X("1"), "compare", {}, {{"other", I(2)}}), "Decimal('-1')");
    // The position already fills 'other', so the same name given again is an error and neither
    // value wins.
    EXPECT_EQ(call(X("1"), "compare", {I(1)}, {{"other", I(2)}}),
              "!TypeError: argument for function given by name ('other') and position (1)");
    EXPECT_EQ(call(X("1"), "compare", {I(1)}, {{"foo", I(2)}}),
              "!TypeError: 'foo' is an invalid keyword argument for this function");
    // The default rounding gives 2 for the same receiver, as in the table, so the 3 shows that the
    // keyword took effect.
    EXPECT_EQ(call(X("2.5"), "to_integral", {}, {{"rounding", S("ROUND_UP")}}), "Decimal('3')");
    // A positional exponent and a named rounding can be mixed. 1.25 lies halfway: half-even would
    // give 1.2, and ROUND_UP gives 1.3.
    EXPECT_EQ(call(X("1.25"), "quantize", {X("0.1")}, {{"rounding", S("ROUND_UP")}}),
              "Decimal('1.3')");
    // quantize takes the exponent of its argument and not its value, so 1 is padded to two
    // decimals.
    EXPECT_EQ(call(X("1"), "quantize", {}, {{"exp", X("0.01")}}), "Decimal('1.00')");
    EXPECT_EQ(call(X("1"), "adjusted", {}, {{"x", I(1)}}),
              "!TypeError: Decimal.adjusted() takes no keyword arguments");
    // A context of None means the same as leaving it out, so the call uses the context in force.
    EXPECT_EQ(call(X("1"), "sqrt", {}, {{"context", Value::none()}}), "Decimal('1')");
}

// Arithmetic, rounding and the methods read the precision of the interpreter state in force.
TEST(DecimalContext, PrecisionComesFromTheState) {
    // There is no fixture here, so the test makes its own state. It is declared before the scope
    // that puts it in force and is therefore destroyed after it. The precision is changed with the
    // scope already open, which shows that operations read it when they run.
    quorvane::state::InterpreterState state{quorvane::Limits{}};
    quorvane::state::StateScope scope(state);
    state.decimal_precision = 5;
    // A failed operation becomes "!" and not an abort, so it shows up as a plain mismatch and the
    // remaining checks still run.
    auto text = [](const quorvane::Result<Value>& r) {
        return r ? ok(quorvane::value::str(*r)) : std::string("!");
    };
    const Value one = X("1"), three = X("3");
    EXPECT_EQ(text(quorvane::types::binary_op(quorvane::types::ArithOp::TrueDiv, one, three)),
              "0.33333");
    // The exact sum is 2.23456, and five digits of it round up to 2.2346.
    EXPECT_EQ(text(quorvane::types::binary_op(quorvane::types::ArithOp::Add, X("1.23456"), one)),
              "2.2346");
    // sqrt and exp are called through their fixed symbols, so this test interns no names itself.
    EXPECT_EQ(text(quorvane::eval::functions::call_method(X("2"), quorvane::SYM_sqrt, {})),
              "1.4142");
    EXPECT_EQ(text(quorvane::eval::functions::call_method(X("1"), quorvane::SYM_exp, {})),
              "2.7183");
    // A power of 0.5 must agree with the sqrt result above to the last digit.
    EXPECT_EQ(text(quorvane::types::binary_op(quorvane::types::ArithOp::Pow, X("2"), X("0.5"))),
              "1.4142");
    // Unary minus is an arithmetic operation and not a bare sign flip: it rounds the seven digits
    // of 1.234567 to five.
    EXPECT_EQ(text(quorvane::types::unary_op(quorvane::types::UnaryOp::Neg, X("1.234567"))),
              "-1.2346");
}

// A decimal.Context given to a method sets the precision and rounding of that call only (exp
// rounds half even whatever the context says).
TEST_F(MethodsTest, DecimalMethodsTakeAContext) {
    // The context is built by hand as an instance of a class named Context whose module is
    // "decimal". Only prec and rounding are set on it, so the methods must manage without the
    // other attributes of a real context.
    Value cls = ok(quorvane::value::make_class("Context", symbols.intern("Context")));
    cls.as<quorvane::value::ClassObject>()->module = "decimal";
    Value context = ok(quorvane::value::make_instance(cls));
    auto& inst = *context.as<quorvane::value::InstanceObject>();
    // These are assertions because each result below that uses the context depends on both
    // attributes being in place.
    ASSERT_TRUE(quorvane::value::instance_set_attr(inst, symbols.intern("prec"), I(5)));
    ASSERT_TRUE(
        quorvane::value::instance_set_attr(inst, symbols.intern("rounding"), S("ROUND_DOWN")));
    EXPECT_EQ(call(X("2"), "sqrt", {context}), "Decimal('1.4142')");
    // The root is 1.73205..., so ROUND_DOWN would end in 1.7320. The 1.7321 shows that sqrt takes
    // the precision from the context but not its rounding.
    EXPECT_EQ(call(X("3"), "sqrt", {context}), "Decimal('1.7321')");
    // The context may also be given by name. The value is 7.38905..., so 7.3891 comes from
    // rounding to nearest, where rounding down would give 7.3890.
    EXPECT_EQ(call(X("2"), "exp", {}, {{"context", context}}), "Decimal('7.3891')");
    // normalize does follow the context's rounding: 1.23456789 is cut to 1.2345, where half-even
    // would give 1.2346.
    EXPECT_EQ(call(X("1.23456789"), "normalize", {context}), "Decimal('1.2345')");
    // fma takes the context as its third argument. The product 0.666666 is cut to 0.66666 and not
    // rounded up to 0.66667.
    EXPECT_EQ(call(X("2"), "fma", {X("0.333333"), I(0), context}), "Decimal('0.66666')");
    // The full 28 digits are back, so the earlier calls left no trace of their context in the
    // interpreter state.
    EXPECT_EQ(call(X("2"), "sqrt"), "Decimal('1.414213562373095048801688724')");
    // An argument that is neither None nor a context is refused, even an integer that could pass
    // for a precision.
    EXPECT_EQ(call(X("2"), "sqrt", {I(1)}), "!TypeError: optional argument must be a context");
}

// Long precisions take the reduced series (square roots before ln, halvings before exp); the
// digits still agree with CPython's to the last one.
TEST(DecimalContext, LongPrecisionsStayCorrectlyRounded) {
    quorvane::state::InterpreterState state{quorvane::Limits{}};
    quorvane::state::StateScope scope(state);
    // At 600 digits a full expected text would be unwieldy, so each row checks the length and the
    // last 40 characters. The tail is where an error in the last places would show.
    state.decimal_precision = 600;
    struct Row {
        const char* x;
        const char* method;
        // The length counts the whole text. exp of 2 has 600 digits and a point, 601. ln of 2 also
        // has a leading zero, 602, and ln of 0.5 a minus sign on top, 603. The two rows with an
        // exponent have 600 digits, a point and four characters such as E-54, 605.
        std::size_t length;
        // The tail includes the exponent where there is one. ln of 2 and ln of 0.5 share the same
        // tail because they differ in sign alone.
        const char* tail;
    } rows[] = {
        {"2", "exp", 601, "1051378340676449866389268561582186421558"},
        {"2", "ln", 602, "1392672504103802546259656869144192871608"},
        {"3", "log10", 602, "1376873614587049507042159737637378352534"},
        {"0.5", "ln", 603, "1392672504103802546259656869144192871608"},
        {"-123.456", "exp", 605, "163459305114954225204948999784560151E-54"},
        {"1.0000000001", "ln", 605, "008732254290879872833805686802931865E-11"},
    };
    for (const Row& r : rows) {
        // The name is interned in this state's own symbol table, the one belonging to the state in
        // force.
        auto v = quorvane::eval::functions::call_method(X(r.x), state.symbols.intern(r.method), {});
        // The result is dereferenced on the next line, so a failed call has to stop the test here.
        ASSERT_TRUE(v.has_value()) << r.method;
        const std::string text = ok(quorvane::value::str(*v));
        EXPECT_EQ(text.size(), r.length) << r.x << "." << r.method;
        // The text must have at least 40 characters, or the start position for substr would wrap
        // round.
        EXPECT_EQ(text.substr(text.size() - 40), r.tail) << r.x << "." << r.method;
    }
    // Raising to 0.5 gives the square root of 2, so the power operator is held to the same
    // last-digit accuracy as the named methods.
    auto root = quorvane::types::binary_op(quorvane::types::ArithOp::Pow, X("2"), X("0.5"));
    ASSERT_TRUE(root.has_value());
    const std::string text = ok(quorvane::value::str(*root));
    EXPECT_EQ(text.substr(text.size() - 40), "8741556570696776537202264854470158588016");
}
