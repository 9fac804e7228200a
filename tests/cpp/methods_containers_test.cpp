// list, tuple, dict and set methods: results, CPython's messages, changes in place and charges.
#include "methods_test_support.hpp"

using namespace qvtest;

TEST_F(MethodsTest, ListMethodsChangeTheSharedBody) {
    Value xs = L({I(3), I(1), I(2)});
    // The alias refers to the same body, so checking the repr through it proves that the methods
    // change the list in place and do not replace it.
    Value alias = xs;
    EXPECT_EQ(call(xs, "append", {I(4)}), "None");
    // insert clamps its index instead of raising: -100 means the front and 100 means the end. pop
    // is strict, and pop(10) below is an error.
    EXPECT_EQ(call(xs, "insert", {I(-100), I(0)}), "None");
    EXPECT_EQ(call(xs, "insert", {I(100), I(9)}), "None");
    EXPECT_EQ(repr_of(alias), "[0, 3, 1, 2, 4, 9]");
    EXPECT_EQ(call(xs, "pop"), "9");
    EXPECT_EQ(call(xs, "pop", {I(0)}), "0");
    EXPECT_EQ(call(xs, "pop", {I(10)}), "!IndexError: pop index out of range");
    EXPECT_EQ(call(xs, "extend", {xs}), "None"); // itself: read before it grows
    EXPECT_EQ(repr_of(alias), "[3, 1, 2, 4, 3, 1, 2, 4]");
    // 1 stands at positions 1 and 5. Starting from 2 finds the second one, and a stop of 5
    // excludes it again.
    EXPECT_EQ(call(xs, "index", {I(1), I(2)}), "5");
    EXPECT_EQ(call(xs, "index", {I(1), I(2), I(5)}), "!ValueError: 1 is not in list");
    // Items are compared by value, so the float 3.0 matches both integers 3.
    EXPECT_EQ(call(xs, "count", {F(3.0)}), "2");
    // Just the first 4 is removed, leaving [3, 1, 2, 3, 1, 2, 4], which reverse then turns round.
    EXPECT_EQ(call(xs, "remove", {I(4)}), "None");
    EXPECT_EQ(call(xs, "remove", {I(7)}), "!ValueError: list.remove(x): x not in list");
    EXPECT_EQ(call(xs, "reverse"), "None");
    EXPECT_EQ(repr_of(xs), "[4, 2, 1, 3, 2, 1, 3]");
    EXPECT_EQ(call(xs, "copy"), "[4, 2, 1, 3, 2, 1, 3]");
    // clear empties the shared body, so the alias sees an empty list as well.
    EXPECT_EQ(call(xs, "clear"), "None");
    EXPECT_EQ(repr_of(alias), "[]");
    // An empty list has its own message, distinct from that of an index out of range.
    EXPECT_EQ(call(L({}), "pop"), "!IndexError: pop from empty list");
}

TEST_F(MethodsTest, ListArgumentErrorsUseCPythonsWording) {
    Value xs = L({I(1)});
    // The wording depends on the kind of arity: methods with a fixed count of one or none name the
    // type, as in list.append(), while those with a range or with two arguments use the bare name.
    // Each row ends in an error, so the rows can share xs without affecting one another.
    Case cases[] = {
        {xs, "append", {}, "!TypeError: list.append() takes exactly one argument (0 given)"},
        {xs, "pop", {I(1), I(2)}, "!TypeError: pop expected at most 1 argument, got 2"},
        {xs, "insert", {I(1)}, "!TypeError: insert expected 2 arguments, got 1"},
        {xs, "copy", {I(1)}, "!TypeError: list.copy() takes no arguments (1 given)"},
        {xs, "index", {}, "!TypeError: index expected at least 1 argument, got 0"},
        {xs, "sort", {I(1)}, "!TypeError: sort() takes no positional arguments"},
        {xs, "pop", {S("a")}, "!TypeError: 'str' object cannot be interpreted as an integer"},
        {xs, "frobnicate", {}, "!AttributeError: 'list' object has no attribute 'frobnicate'"},
        {None_(), "upper", {}, "!AttributeError: 'NoneType' object has no attribute 'upper'"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
    // Keyword calls stand apart because the loop passes positional arguments only. The keyword is
    // reported here even though the required positional argument is missing too.
    EXPECT_EQ(call(xs, "append", {}, {{"x", I(1)}}),
              "!TypeError: list.append() takes no keyword arguments");
    EXPECT_EQ(call(xs, "sort", {}, {{"foo", I(1)}}),
              "!TypeError: 'foo' is an invalid keyword argument for sort()");
}

TEST_F(MethodsTest, SortIsStableAndLeavesTheListIntactOnFailure) {
    // Tuples compare item by item, so where the numbers are equal the letters decide: (1, 'b')
    // comes before (1, 'd').
    Value xs = L({T({I(2), S("a")}), T({I(1), S("b")}), T({I(2), S("c")}), T({I(1), S("d")})});
    EXPECT_EQ(call(xs, "sort"), "None");
    EXPECT_EQ(repr_of(xs), "[(1, 'b'), (1, 'd'), (2, 'a'), (2, 'c')]");
    // Strings sort by code point, which gives B, a, b, é before the order is reversed.
    Value ys = L({S("b"), S("é"), S("a"), S("B")});
    EXPECT_EQ(call(ys, "sort", {}, {{"reverse", B(true)}}), "None");
    EXPECT_EQ(repr_of(ys), "['é', 'b', 'a', 'B']");
    // The message names 'str' first because the later item is the left operand: 'a' < 2 is what
    // fails. The list must then still hold its items in their old order.
    Value mixed = L({I(2), S("a"), I(1)});
    EXPECT_EQ(call(mixed, "sort"),
              "!TypeError: '<' not supported between instances of 'str' and 'int'");
    EXPECT_EQ(repr_of(mixed), "[2, 'a', 1]");
    // Integers, floats, booleans and big integers sort together by value. 1 and True are equal, so
    // stability keeps 1 ahead of True as in the input.
    Value nums = L({F(2.5), I(1), B(true), Big("100000000000000000000"), I(-3)});
    EXPECT_EQ(call(nums, "sort"), "None");
    EXPECT_EQ(repr_of(nums), "[-3, 1, True, 2.5, 100000000000000000000]");
}

TEST_F(MethodsTest, TupleMethods) {
    Value t = T({I(1), I(2), I(1)});
    EXPECT_EQ(call(t, "count", {I(1)}), "2");
    // The search starts at position 1, so the match at 0 is skipped and the one at 2 is returned.
    EXPECT_EQ(call(t, "index", {I(1), I(1)}), "2");
    EXPECT_EQ(call(t, "index", {I(3)}), "!ValueError: tuple.index(x): x not in tuple");
    EXPECT_EQ(call(t, "count"), "!TypeError: tuple.count() takes exactly one argument (0 given)");
}

TEST_F(MethodsTest, DictMethods) {
    Value d = D({{S("a"), I(1)}, {S("b"), I(2)}});
    EXPECT_EQ(call(d, "get", {S("a")}), "1");
    EXPECT_EQ(call(d, "get", {S("z"), I(0)}), "0");
    EXPECT_EQ(call(d, "get"), "!TypeError: get expected at least 1 argument, got 0");
    std::string view = call(d, "keys");
    EXPECT_EQ(view, "dict_keys(['a', 'b'])");
    EXPECT_EQ(call(d, "keys", {I(1)}), "!TypeError: dict.keys() takes no arguments (1 given)");
    // A missing key is stored with the default and that default is returned. For the existing 'a'
    // the 9 is ignored.
    EXPECT_EQ(call(d, "setdefault", {S("c"), L({})}), "[]");
    EXPECT_EQ(call(d, "setdefault", {S("a"), I(9)}), "1");
    EXPECT_EQ(call(d, "pop", {S("b")}), "2");
    // An explicit None counts as a default, so the missing key gives None. Without a second
    // argument the same key raises KeyError.
    EXPECT_EQ(call(d, "pop", {S("b"), None_()}), "None");
    EXPECT_EQ(call(d, "pop", {S("b")}), "!KeyError: 'b'");
    // Any sequence of length two serves as a pair, so the string "yz" sets 'y' to 'z'. Keywords
    // are applied after the positional argument, which puts 'k' last.
    EXPECT_EQ(call(d, "update", {L({T({S("x"), I(1)}), S("yz")})}, {{"k", I(5)}}), "None");
    EXPECT_EQ(repr_of(d), "{'a': 1, 'c': [], 'x': 1, 'y': 'z', 'k': 5}");
    // Updating a dict with itself adds no key, so neither the contents nor the order may change.
    EXPECT_EQ(call(d, "update", {d}), "None");
    // An element that is no sequence is a TypeError, while a sequence of the wrong length is a
    // ValueError. Both name the element's position, counted from 0.
    EXPECT_EQ(call(d, "update", {L({I(1)})}),
              "!TypeError: cannot convert dictionary update sequence element #0 to a sequence");
    EXPECT_EQ(call(d, "update", {L({S("abc")})}),
              "!ValueError: dictionary update sequence element #0 has length 3; 2 is required");
    // popitem takes the newest entry, which is still 'k' after the failed updates.
    EXPECT_EQ(call(d, "popitem"), "('k', 5)");
    EXPECT_EQ(call(d, "copy"), "{'a': 1, 'c': [], 'x': 1, 'y': 'z'}");
    // fromkeys makes a new dict from its arguments and takes nothing from the receiver.
    EXPECT_EQ(call(d, "fromkeys", {S("ab"), I(0)}), "{'a': 0, 'b': 0}");
    EXPECT_EQ(call(d, "clear"), "None");
    EXPECT_EQ(call(d, "popitem"), "!KeyError: 'popitem(): dictionary is empty'");

    Value od = D({{I(1), I(1)}, {I(2), I(2)}, {I(3), I(3)}}, quorvane::Kind::OrderedDict);
    // Moving 1 to the end gives 2, 3, 1. With last=False the 3 then goes to the front, giving 3,
    // 2, 1.
    EXPECT_EQ(call(od, "move_to_end", {I(1)}), "None");
    EXPECT_EQ(call(od, "move_to_end", {I(3)}, {{"last", B(false)}}), "None");
    EXPECT_EQ(repr_of(od), "OrderedDict([(3, 3), (2, 2), (1, 1)])");
    EXPECT_EQ(call(od, "popitem", {}, {{"last", B(false)}}), "(3, 3)");
    EXPECT_EQ(call(od, "copy"), "OrderedDict([(2, 2), (1, 1)])");
    // The KeyError carries the key itself, so the text is a bare 7 and not a sentence.
    EXPECT_EQ(call(od, "move_to_end", {I(7)}), "!KeyError: 7");
    // OrderedDict views have their own type names; a Counter's are a dict's.
    EXPECT_EQ(call(od, "keys"), "odict_keys([2, 1])");
    EXPECT_EQ(call(od, "values"), "odict_values([2, 1])");
    EXPECT_EQ(call(od, "items"), "odict_items([(2, 2), (1, 1)])");
    EXPECT_EQ(call(D({{I(1), I(1)}}, quorvane::Kind::Counter), "keys"), "dict_keys([1])");
}

TEST_F(MethodsTest, SetMethods) {
    Value s = SetOf({I(1), I(2), I(3)});
    EXPECT_EQ(call(s, "add", {I(4)}), "None");
    EXPECT_EQ(call(s, "add", {L({})}), "!error: unhashable type: 'list'");
    // A set can't contain itself, since a mutable set has no hash.
    EXPECT_EQ(call(s, "add", {s}), "!error: unhashable type: 'set'");
    EXPECT_EQ(call(s, "remove", {I(9)}), "!KeyError: 9");
    // discard ignores a missing item, where remove has just raised KeyError for the same one.
    EXPECT_EQ(call(s, "discard", {I(9)}), "None");
    // The non-updating methods take any iterables and return new sets. s must still be {1, 2, 3,
    // 4} for the calls that follow.
    EXPECT_EQ(call(s, "union", {L({I(5)}), S("a")}), "{1, 2, 3, 4, 5, 'a'}");
    EXPECT_EQ(call(s, "intersection", {L({I(3), I(1), I(7)})}), "{1, 3}");
    EXPECT_EQ(call(s, "difference", {SetOf({I(1)}), L({I(2)})}), "{3, 4}");
    // 1 is on both sides and drops out, while 9 is new and joins.
    EXPECT_EQ(call(s, "symmetric_difference", {L({I(1), I(9)})}), "{2, 3, 4, 9}");
    EXPECT_EQ(call(s, "issubset", {R(0, 10, 1)}), "True");
    EXPECT_EQ(call(s, "issuperset", {L({I(1), I(5)})}), "False");
    EXPECT_EQ(call(s, "isdisjoint", {L({I(7)})}), "True");
    // From here on the _update forms change s: first to {1, 2}, then [2, 3] removes the 2 and adds
    // the 3, giving {1, 3}.
    EXPECT_EQ(call(s, "intersection_update", {L({I(1), I(2)})}), "None");
    EXPECT_EQ(repr_of(s), "{1, 2}");
    EXPECT_EQ(call(s, "symmetric_difference_update", {L({I(2), I(3)})}), "None");
    EXPECT_EQ(repr_of(s), "{1, 3}");
    // The argument is the receiver itself, so the items being removed come from the set that
    // shrinks. The result must be empty, which the failing pop confirms.
    EXPECT_EQ(call(s, "difference_update", {s}), "None");
    EXPECT_EQ(call(s, "pop"), "!KeyError: 'pop from an empty set'");
    // The result takes the receiver's kind, so a frozenset joined with a list is again a
    // frozenset.
    Value f = FS({I(1), I(2)});
    EXPECT_EQ(call(f, "union", {L({I(3)})}), "frozenset({1, 2, 3})");
    EXPECT_EQ(call(f, "add", {I(3)}), "!AttributeError: 'frozenset' object has no attribute 'add'");
    // The method lookup comes before the argument count: without arguments a frozenset still
    // reports the missing attribute, while a set reports the missing argument.
    EXPECT_EQ(call(f, "add"), "!AttributeError: 'frozenset' object has no attribute 'add'");
    EXPECT_EQ(call(s, "add"), "!TypeError: set.add() takes exactly one argument (0 given)");
}
