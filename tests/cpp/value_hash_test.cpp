// hash() of builtin values against CPython 3.11 with PYTHONHASHSEED=0 (NaN and None excepted:
// this system fixes them at 0 and 4238894112, where CPython hashes by address).
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/value_key.hpp"
#include "value_test_values.hpp"

using namespace qvtest;

// Checks value::hash_value against a fixed table. One loop hashes each row and compares the result
// with the stored number, and the None value is checked after the loop. Numbers come first, then
// text and bytes, containers, ranges, dates and exact fractions, so equal values of different
// kinds can be compared across rows: 1.5, Decimal 1.5 and the integer rows share one numeric rule.
TEST_F(ValueTest, HashMatchesCPython) {
    struct Case {
        Value value;
        std::int64_t hash;
    };
    // Numeric rows follow from reduction modulo 2^61-1. 2^61-1 gives 0 and 2^61 gives 1; -2^61
    // would give -1, which is replaced by -2. 1.5 is 3 * 2^-1, and 2^-1 counts as 2^60, so 3 *
    // 2^60 reduces to 2^60 + 1 = 1152921504606846977. The complex 1+2j gives 1 + 1000003 * 2 =
    // 2000007. The two empty ranges have different bounds but are equal, so their hashes must
    // match.
    const Case cases[] = {
        {I(0LL), 0LL},
        {I(-1LL), -2LL},
        {I(-2LL), -2LL},
        {I(2305843009213693950LL), 2305843009213693950LL},
        {I(2305843009213693951LL), 0LL},
        {I(2305843009213693952LL), 1LL},
        {I(-2305843009213693952LL), -2LL},
        {I(9223372036854775807LL), 3LL},
        {I(-9223372036854775807LL), -3LL},
        {I(INT64_MIN), -4LL},
        {Big("9223372036854775808"), 4LL},
        {Big("-9223372036854775809"), -5LL},
        {Big("340282366920938463463374607431768211457"), 65LL},
        {Big("-100000000000000000000000000000"), -968863072241352051LL},
        {Big("5316911983139663489309385231907684352"), 0LL},
        {F(0.0), 0LL},
        {F(-0.0), 0LL},
        {F(1.5), 1152921504606846977LL},
        {F(-2.5), -1152921504606846978LL},
        {F(1e+300), 1224995262755759164LL},
        {F(0.1), 230584300921369408LL},
        {F(1.8446744073709552e+19), 8LL},
        {F(5e-324), 16777216LL},
        {F(2.305843009213694e+18), 1LL},
        {F(INFINITY), 314159LL},
        {F(-INFINITY), -314159LL},
        {F(NAN), 0LL},
        {S(""), 0LL},
        {S("a"), 4644417185603328019LL},
        {S("hello world"), -5642461784034726774LL},
        {S("caf\xc3\xa9"
           ""),
         137524001917817222LL},
        {S("\xc3\xbf"
           "\xc3\xbe"
           ""),
         -1440243854243083951LL},
        {S("\xe2\x82\xac"
           "\xe4\xb8\xad"
           ""),
         -1872451601887801688LL},
        {S("\xf0\x9f\x98\x80"
           "x"),
         -8926728262118538918LL},
        {Bytes(std::string("", 0)), 0LL},
        {Bytes(std::string("abc", 3)), -4594863902769663758LL},
        {Bytes(std::string("\x00"
                           "\xff"
                           "",
                           2)),
         -2713640983873221217LL},
        {T({}), 5740354900026072187LL},
        {T({I(1), I(2)}), -3550055125485641917LL},
        {T({S("a"), T({F(1.5)}), None_()}), -5665668298379340794LL},
        {FS({}), 133146708735736LL},
        {FS({I(1), I(2), I(3)}), -272375401224217160LL},
        {FS({S("a"), S("b")}), 1679668661828516449LL},
        {C(1.0, 2.0), 2000007LL},
        {C(0.0, -1.5), -3458764513821540931LL},
        {C(3.0, 0.0), 3LL},
        {R(0, 0, 1), 2676694398852732306LL},
        {R(5, 5, 2), 2676694398852732306LL},
        {R(0, 3, 1), -8338477496398685190LL},
        {R(7, 8, 3), 6095237322599586476LL},
        {R(1, 10, 3), -9160968616009628824LL},
        {R(10, -10, -4), 4201783316517034781LL},
        {value::make_date(2020, 1, 2), -431740356303785411LL},
        {value::make_date(1, 1, 1), 147488056507855700LL},
        {value::make_time(((13 * 60 + 5) * 60 + 7) * 1000000LL + 123456), 8108222307040287355LL},
        {value::make_datetime({2021, 12, 31}, ((23 * 60 + 59) * 60 + 58) * 1000000LL + 5),
         -4179918587828412721LL},
        {value::make_datetime({2021, 12, 31}, (23 * 60 + 59) * 60 * 1000000LL,
                              value::HeldZone{3600}),
         -3515630982642004340LL},
        {value::make_timedelta(-1), 7763318687411368668LL},
        {value::make_timedelta(90061000002LL), 5790961964758884679LL},
        {value::make_timezone(-19800LL * 1000000), 5389792307462949363LL},
        {value::make_timezone(0), 3010437511937009226LL},
        {Frac(1, 3), 1537228672809129301LL},
        {Frac(-7, 2), -1152921504606846979LL},
        {Frac(5, 1), 5LL},
        {Dec(15, 1), 1152921504606846977LL},
        {Dec(-25, 2), -576460752303423488LL},
        {Dec(1, -3), 1000LL},
        {Dec(1000, 3), 1LL},
    };
    for (const Case& c : cases) {
        // hash_value returns a result that may hold a failure instead of a number, so it is tested
        // before it is read.
        auto h = value::hash_value(c.value);
        // A failed hash ends the whole test here, because reading *h would have no value behind
        // it. A wrong number in the next check is recorded and the loop goes on to the remaining
        // rows.
        ASSERT_TRUE(h) << repr_of(c.value);
        EXPECT_EQ(*h, c.hash) << repr_of(c.value);
    }
    EXPECT_EQ(*value::hash_value(None_()), 4238894112LL);
}
