// The value model's core: layout, sharing of bodies, the memory account and safe release.
#include <gtest/gtest.h>

#include "objects/bytes_object.hpp"
#include "objects/deque_body.hpp"
#include "objects/error.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "value_test_values.hpp"

using namespace qvtest;
using quorvane::EvalError;
using quorvane::Kind;
using quorvane::Result;
using quorvane::error::ErrorKind;
using quorvane::error::FlowKind;

// These sizes are part of the design, so a field that makes a value larger stops the build here.
static_assert(sizeof(Value) == 16);
static_assert(sizeof(Result<Value>) <= 32);

TEST_F(ValueTest, CopyingAListSharesItsBody) {
    Value a = L({I(1)});
    Value b = a;
    // The append goes through b and is read through a: a copy of a value is another reference to
    // one body.
    ASSERT_TRUE(value::list_append(*value::list_body(b), I(2)));
    EXPECT_EQ(repr_of(a), "[1, 2]");
    EXPECT_TRUE(value::is_same(a, b));
    EXPECT_EQ(value::identity_number(a), value::identity_number(b));

    Value d = D({{S("k"), I(1)}});
    Value e = d;
    ASSERT_TRUE(value::dict_set(*value::dict_body(e), S("j"), I(2)));
    EXPECT_EQ(repr_of(d), "{'k': 1, 'j': 2}");
}

TEST_F(ValueTest, DequeIsASharedBoundedBody) {
    // Three items go into a deque bounded at two, so the oldest, 1, is dropped while it is being
    // built.
    Value d = ok(value::make_deque({I(1), I(2), I(3)}, 2));
    EXPECT_EQ(repr_of(d), "deque([2, 3], maxlen=2)");
    Value alias = d;
    // With false the item goes in at the right and the left end gives way: 2, 3 becomes 3, 4.
    ASSERT_TRUE(value::deque_push(*alias.as<value::DequeBody>(), I(4), false));
    EXPECT_EQ(repr_of(d), "deque([3, 4], maxlen=2)");
    // Each item costs its slot of 80 plus 8 for the int, hence 88. The dropped items are no longer
    // charged.
    EXPECT_EQ(heap.accounted(), value::DEQUE_BLOCKS + 24 + 2 * 88);
    // With true the item goes in at the left and the right end gives way: 4 leaves, and its 88 are
    // replaced by 80 for the slot and 26 for the text.
    ASSERT_TRUE(value::deque_push(*d.as<value::DequeBody>(), S("xy"), true));
    EXPECT_EQ(repr_of(d), "deque(['xy', 3], maxlen=2)");
    EXPECT_EQ(heap.accounted(), value::DEQUE_BLOCKS + 24 + 80 + 88 + 26);
}

TEST_F(ValueTest, AccountRisesAndFallsPerLiveObject) {
    EXPECT_EQ(heap.accounted(), 0u);
    {
        Value s = S("abc");
        // A str is charged 24 plus its bytes, so three letters make 27.
        EXPECT_EQ(heap.accounted(), 27u);
        Value alias = s;
        EXPECT_EQ(heap.accounted(), 27u); // one object, however many names
    }
    EXPECT_EQ(heap.accounted(), 0u);

    Value list = L({I(1), I(2), I(3)});
    // The list costs 24, each slot 80 and each int 8, which makes 288 for three ints.
    EXPECT_EQ(heap.accounted(), 24u + 3 * 80 + 3 * 8);
    {
        Value alias = list;
        ASSERT_TRUE(value::list_append(*value::list_body(alias), S("xy")));
    }
    // Growth through an alias that is gone stays charged to the list.
    EXPECT_EQ(heap.accounted(), 24u + 4 * 80 + 3 * 8 + 26);
    // Removing index 3 credits both the slot and the text in it, 80 + 26, and brings the account
    // back to where it was before the append.
    value::list_pop(*value::list_body(list), 3);
    EXPECT_EQ(heap.accounted(), 24u + 3 * 80 + 3 * 8);
    // Replacing an item credits the old one and charges the new one: an int of 8 gives way to a
    // bool of 1, and the slot stays.
    ASSERT_TRUE(value::list_set(*value::list_body(list), 0, B(true)));
    EXPECT_EQ(heap.accounted(), 24u + 3 * 80 + 2 * 8 + 1);
    list = Value();
    EXPECT_EQ(heap.accounted(), 0u);

    Value dict = D({{S("ab"), I(1)}});
    // A dict costs 48 and an entry 96, plus 8 for the int and 26 for the key: 178 in all.
    EXPECT_EQ(heap.accounted(), 48u + 96 + 8 + 26);
    ASSERT_TRUE(value::dict_remove(*value::dict_body(dict), S("ab")));
    EXPECT_EQ(heap.accounted(), 48u);
    dict = Value();

    // Removing an equal element of another kind credits what the stored one was charged. A set
    // is charged its record with its smallest table (384).
    Value set = SetOf({I(1)});
    EXPECT_EQ(heap.accounted(), 384u + 176 + 8);
    // True equals the stored 1 and removes it, but a bool is charged 1 and the int was charged 8.
    // Crediting by the argument would leave 7 behind for good.
    ASSERT_TRUE(*value::set_discard(*value::set_body(set), B(true)));
    EXPECT_EQ(heap.accounted(), 384u);
    set = Value();

    // A one-character text below U+0100 is the heap's one shared str, charged nothing.
    Value x = S("x"), e = S("\u00e9");
    EXPECT_EQ(S("x").object(), x.object());
    // The rule counts characters, not bytes: this letter takes two bytes in UTF-8 and is still
    // shared.
    EXPECT_EQ(S("\u00e9").object(), e.object());
    // Both temporaries live until the comparison is done, so different addresses here mean two
    // separate objects.
    EXPECT_NE(S("\u20ac").object(), S("\u20ac").object());
    EXPECT_EQ(heap.accounted(), 0u);
}

TEST_F(ValueTest, ChargeOverTheLimitIsRefusedBeforeAllocating) {
    heap.set_limit(100);
    Value small = S("xy"); // 26
    auto big = value::make_str(std::string(80, 'y'));
    // The new text would cost 24 + 80 = 104, and with the 26 already held that is the 130 in the
    // message.
    ASSERT_FALSE(big);
    ASSERT_TRUE(big.error().is_error());
    EXPECT_EQ(big.error().interpreter_error().kind, ErrorKind::LimitExceeded);
    EXPECT_EQ(big.error().interpreter_error().message,
              "memory usage (130 bytes) exceeds limit (100 bytes)");
    // A refused charge leaves the account as it was.
    EXPECT_EQ(heap.accounted(), 26u);

    Value list = L({});
    auto grown = value::list_append(*value::list_body(list), I(1)); // 24 + 26 + 88 > 100
    EXPECT_FALSE(grown);
    // The charge is made before the item is stored, so a refused append leaves the list unchanged.
    EXPECT_TRUE(value::list_body(list)->items.empty());
}

TEST_F(ValueTest, DeeplyNestedStructuresFreeWithoutRecursion) {
    Value outer = L({});
    // Each new list holds the only remaining reference to the one before, so releasing the
    // outermost sets off a chain a million levels long. Freeing it by nested calls would exhaust
    // the stack.
    for (int i = 0; i < 1000000; ++i) outer = L({outer});
    Value dict = D({});
    for (int i = 0; i < 200000; ++i) dict = D({{I(i), dict}});
    Value tuple = T({});
    for (int i = 0; i < 200000; ++i) tuple = T({tuple});
    outer = Value();
    dict = Value();
    tuple = Value();
    // Past a piece of items, what is left waits, charged, for the pieces that free it.
    EXPECT_GT(heap.accounted(), 0u);
    // The loop ends when nothing is left waiting. More than ten rounds shows that the work was
    // really split up, and the zero account afterwards that it was finished.
    std::size_t pieces = 0;
    while (value::free_dropped_piece(heap)) ++pieces;
    EXPECT_GT(pieces, 10u);
    EXPECT_EQ(heap.accounted(), 0u);
}

TEST_F(ValueTest, IntegersOutsideSixtyFourBitsAreBig) {
    // The 64-bit limits themselves stay small ints, and one step beyond on either side changes the
    // kind. Results are therefore stored in one form per number.
    EXPECT_TRUE(Big("9223372036854775807").is(Kind::Int));
    EXPECT_TRUE(Big("-9223372036854775808").is(Kind::Int));
    EXPECT_TRUE(Big("9223372036854775808").is(Kind::BigInt));
    EXPECT_TRUE(Big("-9223372036854775809").is(Kind::BigInt));
    EXPECT_EQ(repr_of(Big("-123456789012345678901234567890")), "-123456789012345678901234567890");
    // 2**64 has 65 bits: 24 + 8.
    const std::uint64_t before = heap.accounted();
    Value big = Big("18446744073709551616");
    EXPECT_EQ(heap.accounted() - before, 32u);

    value::Mpz z;
    // 2**100 is a one followed by a hundred zero bits, 101 bits in all, so a limit of 100 refuses
    // it and 101 accepts it. The refusal is a raised exception, not an interpreter error.
    mpz_ui_pow_ui(z.z, 2, 100);
    auto limited = value::int_from_mpz_limited(z.z, 100);
    ASSERT_FALSE(limited);
    ASSERT_TRUE(limited.error().is_exception());
    EXPECT_EQ(str_of(limited.error().value()), "int exceeds max_int_bits limit (100 bits)");
    EXPECT_TRUE(value::int_from_mpz_limited(z.z, 101));
}

TEST_F(ValueTest, ErrorsCarryTheirCases) {
    const EvalError br = EvalError::flow(FlowKind::Break);
    EXPECT_TRUE(br.is_flow(FlowKind::Break));
    Value list = L({I(1)});
    EvalError ret = EvalError::flow(FlowKind::Return, list);
    const EvalError copy = ret;
    // Copying an error copies the reference to its value, so the returned list keeps its identity.
    EXPECT_TRUE(value::is_same(copy.value(), list));

    Value exc = ok(value::new_exception(quorvane::Exc::ValueError, "bad"));
    const EvalError raised = EvalError::raise(exc);
    EXPECT_TRUE(raised.is_exception());
    EXPECT_TRUE(value::is_same(raised.value(), exc)); // held by reference

    auto use = [](bool fail) -> Result<int> {
        auto step = [&]() -> Result<int> {
            if (fail) return quorvane::error::fail(ErrorKind::TypeError, "no");
            return 4;
        };
        // On success the macro yields the value, 4, and the function returns 5. On failure it
        // returns the error from the enclosing lambda at once, and the addition is not reached.
        const int x = QV_TRY(step());
        return x + 1;
    };
    EXPECT_EQ(*use(false), 5);
    EXPECT_EQ(use(true).error().interpreter_error().display(), "TypeError: no");
}

TEST_F(ValueTest, IdsAreStableCountersNotAddresses) {
    Value a = L({});
    Value b = L({});
    const std::uint64_t ia = value::identity_number(a);
    EXPECT_EQ(ia, value::identity_number(Value(a)));
    EXPECT_NE(ia, value::identity_number(b));
    // The low four bits are zero, and the hash checked at the end drops them by shifting right by
    // 4. Staying below 2**63 keeps the number positive as a signed 64-bit integer.
    EXPECT_EQ(ia % 16, 0u);
    EXPECT_LT(ia, std::uint64_t{1} << 63);
    // Small ints have no object to count, so their number comes from the value, and equal ints
    // share it.
    EXPECT_EQ(value::identity_number(I(5)), value::identity_number(I(5)));
    Value d = D({});
    // A view is an object of its own beside the dict it looks into, so neither identity nor number
    // may match.
    const Value keys = value::make_dict_view(d, value::DictViewKind::Keys);
    EXPECT_FALSE(value::is_same(keys, d));
    EXPECT_NE(value::identity_number(keys), value::identity_number(d));
    // 1 and True are equal but not identical, so the kind takes part in the number.
    EXPECT_NE(value::identity_number(I(1)), value::identity_number(B(true)));
    Value f = ok(value::make_function(Kind::Function));
    EXPECT_EQ(*value::hash_value(f), static_cast<std::int64_t>(value::identity_number(f) >> 4));
}
