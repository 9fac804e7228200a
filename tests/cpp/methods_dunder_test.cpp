// Explicit dunder calls on builtin values and the dict kinds that keep their own type.
#include "methods_test_support.hpp"

using namespace qvtest;

// Calls dunder methods by name through the fixture's call(), which turns a result into its repr
// and a failure into "!Type: message", so one table checks successes and errors alike. The second
// test needs a value that survives between steps, so it also uses call_method directly and keeps
// the returned view.
TEST_F(MethodsTest, ExplicitDunders) {
    // The three-argument __pow__ reduces modulo its last argument: 2**100 ends in 376, so modulo
    // 1000 gives 376. "!error:" marks an interpreter error rather than a raised exception, as for
    // hashing a list.
    Case cases[] = {
        {I(3), "__format__", {S("")}, "'3'"},
        {I(3), "__format__", {I(5)}, "!TypeError: __format__() argument must be str, not int"},
        {B(true), "__index__", {}, "1"},
        {S("a'b"), "__repr__", {}, "'\"a\\'b\"'"},
        {L({I(1)}), "__str__", {}, "'[1]'"},
        {I(0), "__bool__", {}, "False"},
        {L({}), "__bool__", {}, "!AttributeError: 'list' object has no attribute '__bool__'"},
        {T({I(1)}), "__hash__", {}, "-6644214454873602895"},
        {L({}), "__hash__", {}, "!error: unhashable type: 'list'"},
        {I(2), "__pow__", {I(100), I(1000)}, "376"},
        {F(-2.5), "__abs__", {}, "2.5"},
        {I(1), "__add__", {}, "!TypeError: expected 1 argument, got 0"},
        {L({}), "__len__", {I(1)}, "!TypeError: expected 0 arguments, got 1"},
        {L({}),
         "__getitem__",
         {},
         "!TypeError: list.__getitem__() takes exactly one argument (0 given)"},
        {None_(), "__len__", {}, "!AttributeError: 'NoneType' object has no attribute '__len__'"},
    };
    for (auto& c : cases) EXPECT_EQ(call(c.receiver, c.method, c.args), c.expected) << c.method;
}

TEST_F(MethodsTest, DictKindsKeepTheirTypeAndLiveViews) {
    Value factory = Value::static_name(quorvane::Kind::Type, "list");
    Value dd = ok(value::make_defaultdict(factory));
    EXPECT_TRUE(value::dict_set(*value::dict_body(dd), S("k"), I(1)));
    EXPECT_EQ(call(dd, "copy"), "defaultdict(<class 'list'>, {'k': 1})");
    // The view is taken before update() adds 'j'. It must show both entries afterwards, which a
    // snapshot of the items would not.
    Value view = ok(quorvane::eval::functions::call_method(dd, symbols.intern("items"), {}));
    EXPECT_EQ(call(dd, "update", {}, {{"j", I(2)}}), "None");
    EXPECT_EQ(repr_of(view), "dict_items([('k', 1), ('j', 2)])");
    // fromkeys() starts afresh: neither the list factory nor the entries of dd carry over.
    EXPECT_EQ(call(dd, "fromkeys", {S("a")}), "defaultdict(None, {'a': None})");
    Value c = D({{S("a"), I(2)}}, quorvane::Kind::Counter);
    EXPECT_EQ(call(c, "copy"), "Counter({'a': 2})");
    EXPECT_EQ(
        call(c, "fromkeys", {S("ab")}),
        "!NotImplementedError: Counter.fromkeys() is undefined.  Use Counter(iterable) instead.");
}
