// Comparison, item access, membership, length and iteration of the builtin kinds; expected
// texts are the host python3's.
#include <gtest/gtest.h>

#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/range_slice.hpp"
#include "types_test_support.hpp"

using namespace qvtest;
using quorvane::Kind;
namespace types = quorvane::types;

namespace {

// Checks comparison, item access, membership, length and iteration by comparing texts. Results are
// turned into either the repr of the value or the error's type and message, so one string
// comparison covers success and failure alike. The helpers item and walk do this for a single
// lookup and for a whole iteration. Many cases sit at edges where a shortcut through doubles,
// signed 64-bit numbers or bytes would give another answer.
class TypesAccess : public ValueTest {};

// None_() stands for a bound left out: Sl(None_(), None_(), I(-1)) is [::-1].
Value Sl(Value a, Value b, Value c) {
    return ok(value::make_slice(a, b, c));
}

std::string item(const Value& c, const Value& k) {
    return outcome(types::getitem(c, k));
}

// Joins the reprs of the items, each followed by a space, so expected texts end in one. An error
// partway is put after a bar behind the items already met; an error at the start is returned
// alone.
std::string walk(const Value& v) {
    auto it = types::start_iteration(v);
    if (!it) return error_text(it.error());
    std::string out;
    while (true) {
        // Two layers again: a failed result is an error raised by the step, while a successful but
        // empty one is the normal end.
        auto next = it->next();
        if (!next) return out + "|" + error_text(next.error());
        if (!*next) return out;
        out += repr_of(**next) + " ";
    }
}

TEST_F(TypesAccess, ComparisonsAcrossKinds) {
    struct Case {
        CompareOp op;
        Value a, b;
        const char* expected;
    };
    // Numbers compare exactly. 9007199254740993 is 2^53 + 1, which a double would round to the
    // float beside it, and 10^400 would turn into infinity, making both pairs equal. For the same
    // reason 1/2 equals 0.5 but 1/3 differs from the double nearest to it. Sequences are decided
    // by their first differing items, and by length only if there are none: (1, 'b') beats (1,
    // 'a', 0). Between sets, < means proper subset, so equal sets give False.
    const Case cases[] = {
        {CompareOp::Eq, Big("9007199254740993"), F(9007199254740992.0), "False"},
        {CompareOp::Eq, Big(("1" + std::string(400, '0')).c_str()), F(INFINITY), "False"},
        {CompareOp::Lt, Big(("1" + std::string(400, '0')).c_str()), F(INFINITY), "True"},
        {CompareOp::Eq, I(1), F(1.0), "True"},
        {CompareOp::Eq, B(true), C(1, 0), "True"},
        {CompareOp::Lt, F(NAN), I(1), "False"},
        {CompareOp::Ge, F(NAN), F(NAN), "False"},
        {CompareOp::Eq, I(1), S("1"), "False"},
        {CompareOp::Ne, I(1), S("1"), "True"},
        {CompareOp::Gt, I(1), S("a"),
         "TypeError: '>' not supported between instances of 'int' and 'str'"},
        {CompareOp::Lt, L({I(1)}), L({S("a")}),
         "TypeError: '<' not supported between instances of 'int' and 'str'"},
        {CompareOp::Lt, C(1, 0), C(2, 0),
         "TypeError: '<' not supported between instances of 'complex' and 'complex'"},
        {CompareOp::Lt, L({I(1), I(2)}), L({I(1), I(2), I(3)}), "True"},
        {CompareOp::Ge, T({I(1), S("b")}), T({I(1), S("a"), I(0)}), "True"},
        {CompareOp::Lt, S("Z"), S("a"), "True"},
        {CompareOp::Lt, S("\xc3\xa9"), S("\xe2\x82\xac"), "True"},
        {CompareOp::Lt, Bytes("ab"), Bytes("abc"), "True"},
        {CompareOp::Lt, SetOf({I(1), I(2)}), SetOf({I(1), I(2), I(3)}), "True"},
        {CompareOp::Le, SetOf({I(1), I(2)}), FS({I(1), I(2)}), "True"},
        {CompareOp::Lt, SetOf({I(1), I(2)}), SetOf({I(1), I(2)}), "False"},
        {CompareOp::Gt, SetOf({I(1)}), I(1),
         "TypeError: '>' not supported between instances of 'set' and 'int'"},
        {CompareOp::Eq, Frac(1, 2), F(0.5), "True"},
        {CompareOp::Eq, Frac(1, 3), F(1.0 / 3), "False"},
        {CompareOp::Lt, Dec(0, 0, value::DecimalKind::Nan), I(1),
         "decimal.InvalidOperation: [<class 'decimal.InvalidOperation'>]"},
        {CompareOp::Lt, value::make_date(2020, 1, 2), value::make_date(2020, 1, 10), "True"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmp(c.op, c.a, c.b), c.expected) << repr_of(c.a) << " vs " << repr_of(c.b);
}

TEST_F(TypesAccess, DictViewsAndContainersCompareAsCPython) {
    Value d = D({{I(1), I(10)}, {I(2), I(20)}});
    Value keys = value::make_dict_view(d, value::DictViewKind::Keys);
    Value items = value::make_dict_view(d, value::DictViewKind::Items);
    Value values = value::make_dict_view(d, value::DictViewKind::Values);
    EXPECT_EQ(cmp(CompareOp::Eq, keys, SetOf({I(1), I(2)})), "True");
    EXPECT_EQ(cmp(CompareOp::Eq, items, SetOf({T({I(1), I(10)}), T({I(2), I(20)})})), "True");
    EXPECT_EQ(cmp(CompareOp::Lt, keys, SetOf({I(1), I(2), I(3)})), "True");
    EXPECT_EQ(cmp(CompareOp::Eq, values, values), "False");
    // Inside containers too.
    EXPECT_EQ(cmp(CompareOp::Eq, L({items}), L({SetOf({T({I(2), I(20)}), T({I(1), I(10)})})})),
              "True");
    EXPECT_EQ(cmp(CompareOp::Eq, D({{I(1), I(2)}}), D({{I(1), I(2)}}, Kind::OrderedDict)), "True");
    // A Counter reads a missing key as zero, so a stored zero equals no entry.
    EXPECT_EQ(cmp(CompareOp::Eq, D({{I(1), I(0)}}, Kind::Counter), D({}, Kind::Counter)), "True");
    // Ranges are equal when they yield the same items: both give 0 and 2, though their stops
    // differ.
    EXPECT_EQ(cmp(CompareOp::Eq, R(0, 3, 2), R(0, 4, 2)), "True");
    // The first map wins for a shared key, so this reads as {1: 2, 4: 5}; the 3 is hidden.
    const Value chain =
        ok(value::make_chainmap({D({{I(1), I(2)}}), D({{I(1), I(3)}, {I(4), I(5)}})}));
    EXPECT_EQ(cmp(CompareOp::Eq, chain, chain), "True");
    EXPECT_EQ(cmp(CompareOp::Eq, chain, D({{I(4), I(5)}, {I(1), I(2)}})), "True");
    // Only the entries count in the comparison; the default factory does not.
    EXPECT_EQ(cmp(CompareOp::Eq, ok(value::make_defaultdict(None_())), D({})), "True");
}

TEST_F(TypesAccess, IndexingAndSlicing) {
    Value list = L({I(10), I(20), I(30)});
    EXPECT_EQ(item(list, I(-1)), "30");
    // A bool is an integer index, so True picks the item at 1.
    EXPECT_EQ(item(list, B(true)), "20");
    EXPECT_EQ(item(list, I(3)), "IndexError: list index out of range");
    EXPECT_EQ(item(list, S("x")), "TypeError: list indices must be integers or slices, not str");
    // The number is 2^70. As an index it is an error, while as a slice bound, further down, it is
    // cut to the length of the list.
    EXPECT_EQ(item(list, Big("1180591620717411303424")),
              "IndexError: cannot fit 'int' into an index-sized integer");
    EXPECT_EQ(item(list, Sl(None_(), None_(), I(-1))), "[30, 20, 10]");
    EXPECT_EQ(item(list, Sl(I(1), Big("1180591620717411303424"), None_())), "[20, 30]");
    EXPECT_EQ(item(list, Sl(None_(), None_(), I(0))), "ValueError: slice step cannot be zero");
    // Strings are indexed by code point: é takes two bytes, so counting bytes would return half of
    // it.
    EXPECT_EQ(item(S("h\xc3\xa9llo"), I(1)), "'\xc3\xa9'");
    EXPECT_EQ(item(S("h\xc3\xa9llo"), Sl(None_(), None_(), I(2))), "'hlo'");
    EXPECT_EQ(item(S("ab"), F(1.0)), "TypeError: string indices must be integers, not 'float'");
    EXPECT_EQ(item(S("ab"), I(5)), "IndexError: string index out of range");
    EXPECT_EQ(item(Bytes("ab"), I(5)), "IndexError: index out of range");
    EXPECT_EQ(item(Bytes("ab"), I(0)), "97");
    EXPECT_EQ(item(T({I(1)}), I(5)), "IndexError: tuple index out of range");
    Value r = R(10, 0, -3);
    EXPECT_EQ(item(r, I(-1)), "1");
    EXPECT_EQ(item(r, I(4)), "IndexError: range object index out of range");
    // The range holds 10, 7, 4 and 1. The slice starts at 7, and its stop is worked out from the
    // length, 10 + 4 * -3 = -2, instead of keeping the old stop 0.
    EXPECT_EQ(item(r, Sl(I(1), None_(), None_())), "range(7, -2, -3)");
    // The range has 2^64 - 1 items, more than a signed 64-bit length holds. Indexing from the end
    // must work all the same, while len reports the overflow.
    EXPECT_EQ(item(R(INT64_MIN, INT64_MAX, 1), I(-1)), "9223372036854775806");
    EXPECT_EQ(outcome(types::len(R(INT64_MIN, INT64_MAX, 1))),
              "OverflowError: Python int too large to convert to C ssize_t");
    Value d = D({{S("a"), I(1)}});
    EXPECT_EQ(item(d, F(1.0)), "KeyError: 1.0");
    // The key is hashed before any lookup, so an unhashable one is a TypeError and not a KeyError.
    EXPECT_EQ(item(d, L({})), "TypeError: unhashable type: 'list'");
    EXPECT_EQ(item(D({}, Kind::Counter), S("x")), "0");
    EXPECT_EQ(item(I(5), I(0)), "TypeError: 'int' object is not subscriptable");
}

TEST_F(TypesAccess, StoresAndDeletes) {
    Value list = L({I(0), I(1), I(2), I(3), I(4), I(5)});
    // Takes out positions 0, 2 and 4 as they were before the call; removing them one at a time
    // without adjusting would hit the wrong items.
    ASSERT_TRUE(types::delitem(list, Sl(None_(), None_(), I(2))));
    EXPECT_EQ(repr_of(list), "[1, 3, 5]");
    // A plain slice may change the length of the list: the single 3 gives way to two items.
    ASSERT_TRUE(types::setitem(list, Sl(I(1), I(2), None_()), L({S("a"), S("b")})));
    EXPECT_EQ(repr_of(list), "[1, 'a', 'b', 5]");
    // With a step the sizes must match: [::2] of the four items covers positions 0 and 2, and one
    // value is offered.
    EXPECT_EQ(outcome(types::setitem(list, Sl(None_(), None_(), I(2)), L({I(0)}))),
              "ValueError: attempt to assign sequence of size 1 to extended slice of size 2");
    EXPECT_EQ(outcome(types::setitem(list, I(9), I(0))),
              "IndexError: list assignment index out of range");
    Value ba = ok(value::make_bytearray("abc"));
    // Both the index and the value are out of range; the error shows that the value is checked
    // first.
    EXPECT_EQ(outcome(types::setitem(ba, I(99), I(300))),
              "ValueError: byte must be in range(0, 256)");
    Value counter = D({}, Kind::Counter);
    // Deleting a missing key from a Counter succeeds, unlike the plain dict in the next check.
    EXPECT_TRUE(types::delitem(counter, S("missing")));
    EXPECT_EQ(outcome(types::delitem(D({}), I(1))), "KeyError: 1");
    EXPECT_EQ(outcome(types::delitem(S("a"), I(0))),
              "TypeError: 'str' object doesn't support item deletion");
}

TEST_F(TypesAccess, Membership) {
    auto in = [](const Value& c, const Value& n) { return outcome(types::contains(c, n)); };
    // The operand is hashed first, so a list raises here instead of simply not being found.
    EXPECT_EQ(in(SetOf({I(1)}), L({I(1)})), "TypeError: unhashable type: 'list'");
    Value d = D({{I(1), I(2)}});
    EXPECT_EQ(in(value::make_dict_view(d, value::DictViewKind::Keys), L({})),
              "TypeError: unhashable type: 'list'");
    // The key is looked up and its value then compared by equality, so 2.0 matches the stored 2.
    EXPECT_EQ(in(value::make_dict_view(d, value::DictViewKind::Items), T({I(1), F(2.0)})), "True");
    EXPECT_EQ(in(value::make_dict_view(d, value::DictViewKind::Values), I(2)), "True");
    EXPECT_EQ(in(S("abc"), S("")), "True");
    EXPECT_EQ(in(S("abc"), I(1)),
              "TypeError: 'in <string>' requires string as left operand, not int");
    EXPECT_EQ(in(Bytes("ab"), I(256)), "ValueError: byte must be in range(0, 256)");
    EXPECT_EQ(in(Bytes("ab"), I(97)), "True");
    // A float is a member when it equals an item: 3.0 does, 2.5 does not.
    EXPECT_EQ(in(R(0, 5, 1), F(3.0)), "True");
    EXPECT_EQ(in(R(0, 5, 1), F(2.5)), "False");
    EXPECT_EQ(in(R(10, 0, -5), I(5)), "True");
    EXPECT_EQ(in(R(10, 0, -5), I(4)), "False");
    // The distance from the start is 2^64 - 4, a multiple of 3 but too large for signed 64-bit
    // arithmetic.
    EXPECT_EQ(in(R(INT64_MIN, INT64_MAX, 3), I(INT64_MAX - 3)), "True");
    EXPECT_EQ(in(L({F(1.0), S("x")}), I(1)), "True");
    EXPECT_EQ(in(I(3), I(5)), "TypeError: argument of type 'int' is not iterable");
}

TEST_F(TypesAccess, LiveIteration) {
    EXPECT_EQ(walk(S("a\xc3\xa9")), "'a' '\xc3\xa9' ");
    EXPECT_EQ(walk(R(0, 10, 4)), "0 4 8 ");
    EXPECT_EQ(walk(Bytes("ab")), "97 98 ");
    Value d = D({{I(1), S("a")}, {I(2), S("b")}});
    EXPECT_EQ(walk(value::make_dict_view(d, value::DictViewKind::Items)), "(1, 'a') (2, 'b') ");
    // A list is walked by index: items appended during the walk are met.
    Value list = L({I(1)});
    auto it = ok(types::start_iteration(list));
    EXPECT_EQ(repr_of(*ok(it.next())), "1");
    ASSERT_TRUE(value::list_append(*value::list_body(list), I(2)));
    EXPECT_EQ(repr_of(*ok(it.next())), "2");
    // The end is found by comparing the position with the list's current length, which is now 2.
    EXPECT_FALSE(ok(it.next()));
    auto dict_it = ok(types::start_iteration(d));
    ASSERT_TRUE(ok(dict_it.next()));
    // A new key takes the dict from two entries to three. The walk notices on its next step, not
    // at the moment of the insertion.
    ASSERT_TRUE(value::dict_set(*value::dict_body(d), I(3), S("c")));
    EXPECT_EQ(outcome(dict_it.next()), "RuntimeError: dictionary changed size during iteration");
    EXPECT_EQ(walk(I(1)), "TypeError: 'int' object is not iterable");
}

} // namespace
