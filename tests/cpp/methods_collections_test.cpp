// deque, Counter, ChainMap, StringIO and the small kinds, against CPython 3.11.
#include "methods_test_support.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/deque_body.hpp"
#include "objects/hash_digest.hpp"
#include "objects/range_slice.hpp"
#include "objects/stringio_body.hpp"
#include "types/types.hpp"

using namespace qvtest;

namespace {

// The items go straight into the body and are not trimmed to maxlen here, so a caller must pass no
// more items than the bound. Without maxlen the deque is unbounded.
Value make_deque(std::vector<Value> items, std::optional<std::uint64_t> maxlen = {}) {
    auto* d = ok(value::new_object<value::DequeBody>(value::sequence_cost(items)));
    d->items.assign(items.begin(), items.end());
    d->maxlen = maxlen;
    return Value::adopt(quorvane::Kind::Deque, d);
}

Value make_stringio() {
    auto* s = ok(value::new_object<value::StringIoBody>(value::STR_BASE));
    return Value::adopt(quorvane::Kind::StringIO, s);
}

} // namespace

TEST_F(MethodsTest, DequeMethods) {
    Value d = make_deque({I(1), I(2), I(3)}, 3);
    // The deque is already full at three items, so each push drops one from the other end:
    // append(4) drops 1 and leaves [2, 3, 4], then appendleft(0) drops 4 and leaves [0, 2, 3].
    EXPECT_EQ(call(d, "append", {I(4)}), "None");
    EXPECT_EQ(call(d, "appendleft", {I(0)}), "None");
    EXPECT_EQ(repr_of(d), "deque([0, 2, 3], maxlen=3)");
    // A negative count rotates to the left, so the leading 0 moves to the right end.
    EXPECT_EQ(call(d, "rotate", {I(-1)}), "None");
    EXPECT_EQ(repr_of(d), "deque([2, 3, 0], maxlen=3)");
    // Unlike append, insert into a full bounded deque drops nothing and raises instead.
    EXPECT_EQ(call(d, "insert", {I(0), I(9)}), "!IndexError: deque already at its maximum size");
    Value e = make_deque({I(1), I(2), I(3), I(2)});
    // The second argument is where the search starts, so the 2 at position 1 is passed over and
    // the one at 3 is found. The stop in the next call is exclusive: positions 2 to 3 hold just
    // the value 3.
    EXPECT_EQ(call(e, "index", {I(2), I(2)}), "3");
    EXPECT_EQ(call(e, "index", {I(2), I(2), I(3)}), "!ValueError: 2 is not in deque");
    EXPECT_EQ(call(e, "count", {I(2)}), "2");
    // Just the first 2 goes, leaving [1, 3, 2]. extendleft then pushes its items one by one, so 7
    // and 8 end up in reverse order at the front.
    EXPECT_EQ(call(e, "remove", {I(2)}), "None");
    EXPECT_EQ(call(e, "extendleft", {L({I(7), I(8)})}), "None");
    EXPECT_EQ(repr_of(e), "deque([8, 7, 1, 3, 2])");
    EXPECT_EQ(call(e, "popleft"), "8");
    EXPECT_EQ(call(e, "pop"), "2");
    EXPECT_EQ(call(e, "remove", {I(9)}), "!ValueError: 9 is not in deque");
    // After popleft and pop three items are left, [7, 1, 3], and the failed remove changes
    // nothing. clear must give back the charge of exactly those three slots.
    std::uint64_t before = heap.accounted();
    EXPECT_EQ(call(e, "clear"), "None");
    EXPECT_EQ(heap.accounted(), before - 3 * (value::LIST_SLOT + 8));
    EXPECT_EQ(call(e, "pop"), "!IndexError: pop from an empty deque");
}

TEST_F(MethodsTest, CounterMethods) {
    Value c = D({}, quorvane::Kind::Counter);
    // A string is counted character by character: 5 + 2 + 2 + 1 + 1 gives the total of 11 below.
    EXPECT_EQ(call(c, "update", {S("abracadabra")}), "None");
    EXPECT_EQ(call(c, "most_common", {I(2)}), "[('a', 5), ('b', 2)]");
    // Equal counts keep the order in which the keys were first seen, so 'b' comes before 'r' and
    // 'c' before 'd'.
    EXPECT_EQ(call(c, "most_common"), "[('a', 5), ('b', 2), ('r', 2), ('c', 1), ('d', 1)]");
    EXPECT_EQ(call(c, "total"), "11");
    // A mapping adds its values to the counts instead of counting its keys. 5 + INT64_MAX does not
    // fit in 64 bits, so the sum has to become a big integer.
    EXPECT_EQ(call(c, "update", {D({{S("a"), I(INT64_MAX)}})}), "None");
    EXPECT_EQ(call(c, "get", {S("a")}), "9223372036854775812");
    // 'b' goes from 2 to 2 - 5 = -3, and the key stays although its count is below zero.
    EXPECT_EQ(call(c, "subtract", {}, {{"b", I(5)}}), "None");
    EXPECT_EQ(call(c, "get", {S("b")}), "-3");
    // An OrderedDict must be read as a mapping too: 1.5 + 2 is 3.5, whereas counting its key once
    // would give 2.5.
    Value od = D({{S("x"), I(2)}}, quorvane::Kind::OrderedDict);
    Value f = D({{S("x"), F(1.5)}}, quorvane::Kind::Counter);
    EXPECT_EQ(call(f, "update", {od}), "None");
    EXPECT_EQ(call(f, "total"), "3.5");
    // elements() is a lazy itertools chain, made by the library: tests/test_container_limits.py.
}

TEST_F(MethodsTest, StringIoWritesReadsAndSeeks) {
    Value s = make_stringio();
    EXPECT_EQ(call(s, "write", {S("héllo")}), "5");
    // Positions count characters, and a seek past the end is allowed. The next write fills the gap
    // from 5 to 8 with three NULs.
    EXPECT_EQ(call(s, "seek", {I(8)}), "8");
    EXPECT_EQ(call(s, "write", {S("x")}), "1");
    EXPECT_EQ(call(s, "getvalue"), "'héllo\\x00\\x00\\x00x'");
    std::uint64_t before = heap.accounted();
    EXPECT_EQ(call(s, "seek", {I(1)}), "1");
    EXPECT_EQ(call(s, "write", {S("EE")}), "2");
    EXPECT_EQ(heap.accounted(), before - 1); // 'é' (two bytes) and 'l' became two ASCII bytes
    // Whence 2 seeks from the end, which is 5 + 3 + 1 = 9 characters, however many bytes they
    // take.
    EXPECT_EQ(call(s, "seek", {I(0), I(2)}), "9");
    EXPECT_EQ(call(s, "seek", {I(0)}), "0");
    EXPECT_EQ(call(s, "read", {I(3)}), "'hEE'");
    EXPECT_EQ(call(s, "tell"), "3");
    // With no argument truncate cuts at the current position, which read(3) left at 3. The text is
    // then 'hEE', and the next write continues right after it.
    EXPECT_EQ(call(s, "truncate"), "3");
    EXPECT_EQ(call(s, "write", {S("\nz\n")}), "3");
    EXPECT_EQ(call(s, "seek", {I(0)}), "0");
    EXPECT_EQ(call(s, "readlines"), "['hEE\\n', 'z\\n']");
    EXPECT_EQ(call(s, "write", {I(1)}), "!TypeError: string argument expected, got 'int'");
    EXPECT_EQ(call(s, "close"), "None");
    EXPECT_EQ(call(s, "read"), "!ValueError: I/O operation on closed file");
}

// Iterating a StringIO reads lines from its position on, as readline does.
TEST_F(MethodsTest, StringIoIteration) {
    Value s = make_stringio();
    EXPECT_EQ(call(s, "write", {S("a\nbé\nc")}), "6");
    // Position 2 is just after the first newline, so the line 'a' must not show up in the loop.
    EXPECT_EQ(call(s, "seek", {I(2)}), "2");
    auto it = ok(quorvane::types::start_iteration(s));
    std::vector<std::string> lines;
    while (auto line = ok(it.next())) lines.push_back(repr_of(*line));
    EXPECT_EQ(lines, (std::vector<std::string>{"'bé\\n'", "'c'"}));
    // The iterator moves the stream's own position, so it stands at the end, 6 characters in, once
    // the lines run out.
    EXPECT_EQ(call(s, "tell"), "6");
    EXPECT_EQ(call(s, "close"), "None");
    // On a closed stream the error must come from starting the iteration, before any next(). Its
    // text ends in a full stop, which the message from read above does not have.
    auto closed = quorvane::types::start_iteration(s);
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(describe(closed.error()), "!ValueError: I/O operation on closed file.");
}

TEST_F(MethodsTest, RangeSliceComplexAndChainMap) {
    // The range holds 0, 3, 6 and 9. 6 is at index 2, while 7 is within the bounds but falls
    // between two steps.
    EXPECT_EQ(call(R(0, 10, 3), "index", {I(6)}), "2");
    EXPECT_EQ(call(R(0, 10, 3), "index", {I(7)}), "!ValueError: 7 is not in range");
    // Membership goes by numeric equality, so the float 2.0 matches the integer 2.
    EXPECT_EQ(call(R(0, 5, 1), "count", {F(2.0)}), "1");
    // With a negative step the missing bounds default to the last index, 4, and to -1, which here
    // means one before index 0.
    EXPECT_EQ(call(ok(value::make_slice(None_(), None_(), I(-1))), "indices", {I(5)}),
              "(4, -1, -1)");
    // Bounds outside the length are clamped: -10 + 5 is still negative and becomes 0, and 10
    // becomes 5.
    EXPECT_EQ(call(ok(value::make_slice(I(-10), I(10), I(2))), "indices", {I(5)}), "(0, 5, 2)");
    EXPECT_EQ(call(C(1, 2), "conjugate"), "(1-2j)");
    Value first = D({{S("a"), I(1)}});
    Value cm = ok(value::make_chainmap({first, D({{S("b"), I(2)}})}));
    EXPECT_EQ(call(cm, "get", {S("b")}), "2");
    // pop looks in the first mapping alone, although get has just found 'b' in the second.
    EXPECT_EQ(call(cm, "pop", {S("b")}), "!KeyError: \"Key not found in the first mapping: 'b'\"");
    // new_child puts an empty dict in front of a new chain. cm itself keeps its two mappings, as
    // its repr below shows.
    EXPECT_EQ(call(cm, "new_child"), "ChainMap({}, {'a': 1}, {'b': 2})");
    // setdefault searches the whole chain, so 'b' is found and nothing is written. 'c' is in
    // neither mapping and goes into the first.
    EXPECT_EQ(call(cm, "setdefault", {S("b"), I(5)}), "2");
    EXPECT_EQ(call(cm, "setdefault", {S("c"), I(6)}), "6");
    EXPECT_EQ(call(cm, "update", {}, {{"y", I(2)}}), "None");
    EXPECT_EQ(repr_of(cm), "ChainMap({'a': 1, 'c': 6, 'y': 2}, {'b': 2})");
    EXPECT_EQ(call(cm, "popitem"), "('y', 2)");
    Value counts = D({{S("a"), I(1)}}, quorvane::Kind::Counter);
    // The chain counts as one mapping with a 1, c 6 and b 2, so 'a' becomes 1 + 1 = 2. The repr
    // lists the highest count first, and 'a' stays ahead of 'b' on the tie.
    EXPECT_EQ(call(counts, "update", {cm}), "None");
    EXPECT_EQ(repr_of(counts), "Counter({'c': 6, 'a': 2, 'b': 2})");
}

TEST_F(MethodsTest, HashDigestGathersInputAndCharges) {
    auto* h = ok(value::new_object<value::HashDigestBody>(32));
    h->algorithm = "sha256";
    Value d = Value::adopt(quorvane::Kind::HashDigest, h);
    std::uint64_t before = heap.accounted();
    EXPECT_EQ(call(d, "update", {Bytes("ab")}), "None");
    // The input kept, and the running hash the first update starts (512 bytes).
    EXPECT_EQ(heap.accounted(), before + 2 + 512);
    // The rejected string must leave the input as it was: the digest below is still that of "ab".
    EXPECT_EQ(call(d, "update", {S("a")}), "!TypeError: Strings must be encoded before hashing");
    EXPECT_EQ(call(d, "hexdigest"),
              "'fb8e20fc2e4c3f248c60c39bd652f3c1347298bb977b8b4d5903b85055620603'");
    // call returns text, so call_method is used here to keep the copy as a value. Feeding "c" to
    // the original afterwards must not change the copy's digest.
    Value copy = ok(quorvane::eval::functions::call_method(d, symbols.intern("copy"), {}));
    EXPECT_EQ(call(d, "update", {Bytes("c")}), "None");
    EXPECT_EQ(call(copy, "hexdigest"),
              "'fb8e20fc2e4c3f248c60c39bd652f3c1347298bb977b8b4d5903b85055620603'");
}
