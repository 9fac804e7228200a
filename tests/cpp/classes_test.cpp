// User classes where the sandbox's behaviour is its own: the text of instances and methods
// (the id where CPython shows an address), refused names and attributes, and classes kept
// across runs.
#include <gtest/gtest.h>

#include "objects/class_object.hpp"
#include "run_script.hpp"
#include "runtime/state.hpp"

using qvtest::run;

TEST(Classes, TextFormsShowTheIdForAnAddress) {
    const auto r = run("class C:\n    def f(self): pass\nc = C()\n"
                       "a = '<__main__.C object at ' + hex(id(c)) + '>'\n"
                       "print(repr(c) == a, str(c.f) == f'<bound method C.f of {a}>', C,\n"
                       "      repr(C.f) == f'<function C.f at {hex(id(C.f))}>')");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "True True <class '__main__.C'> True\n");
}

TEST(Classes, RefusedNamesAndAttributes) {
    EXPECT_EQ(run("x = 1\nclass eval: pass").error,
              "SecurityError: cannot assign to dangerous name 'eval' (at line 2)");
    // A class body's own method of a refused name is a class attribute; the name read as a
    // value stays refused.
    EXPECT_EQ(run("class C:\n    @staticmethod\n    def exec(): return 1\nprint(C.exec())").out,
              "1\n");
    EXPECT_EQ(run("class C:\n    @staticmethod\n    def exec(): return exec\nC.exec()")
                  .error.rfind("SecurityError: access to 'exec' is not allowed", 0),
              0u);
    EXPECT_EQ(run("class C: pass\nC().__dict__").error,
              "SecurityError: access to '__dict__' is not permitted for security reasons (at "
              "line 2)");
}

TEST(Classes, ClassesAndInstancesPersistAcrossRuns) {
    quorvane::interpreter::Interpreter interp;
    EXPECT_EQ(run(interp, "class C:\n    def __init__(self): self.n = 1\nc = C()").error, "");
    const auto r = run(interp, "c.n += 1\nprint(c.n, isinstance(c, C), type(c) is C)");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "2 True True\n");
}

// Rebinding a class attribute or an exception attribute keeps one charge for it, not one
// per assignment.
TEST(Classes, RebindingAttributesKeepsTheirCharge) {
    quorvane::Limits limits;
    limits.max_memory_bytes = 2'000'000;
    const auto r = run("class C:\n    a_long_counter_name = 0\ne = ValueError()\n"
                       "for i in range(200000):\n"
                       "    C.a_long_counter_name += 1\n    e.a_long_attribute_name = i\n"
                       "print(C.a_long_counter_name, e.a_long_attribute_name)",
                       limits);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "200000 199999\n");
}

namespace {

// The class the state's table holds under `name`, or null.
const quorvane::value::ClassObject* registered(quorvane::interpreter::Interpreter& interp,
                                               std::string_view name) {
    auto& s = interp.state();
    const quorvane::Value* v = s.classes.find(s.symbols.intern(name));
    return v ? v->as<quorvane::value::ClassObject>() : nullptr;
}

} // namespace

// The table of classes by name holds the latest class of each name of the script; an earlier
// class of that name and its instances go on working. Library and module classes stay out.
TEST(Classes, TableOfClassesHoldsTheLatestOfEachName) {
    quorvane::interpreter::Interpreter interp;
    EXPECT_EQ(run(interp, "def make(tag):\n"
                          "    class Point:\n"
                          "        kind = tag\n"
                          "    return Point\n"
                          "First = make('first')\nold = First()\n"
                          "Dyn = type('Dyn', (), {'n': 1})\n"
                          "Info = type('CacheInfo', (), {})\n"
                          "import functools, contextlib\n"
                          "key = functools.cmp_to_key(lambda a, b: a - b)\n"
                          "stack = contextlib.ExitStack()")
                  .error,
              "");
    const auto* first = registered(interp, "Point");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(run(interp, "Second = make('second')").error, "");
    const auto* second = registered(interp, "Point");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(registered(interp, "Dyn"), nullptr);
    EXPECT_NE(registered(interp, "CacheInfo"), nullptr);
    EXPECT_EQ(registered(interp, "K"), nullptr);
    EXPECT_EQ(registered(interp, "ExitStack"), nullptr);
    EXPECT_EQ(registered(interp, "Enum"), nullptr);
    const auto r = run(interp, "print(old.kind, isinstance(old, First), isinstance(old, Second))\n"
                               "@functools.lru_cache\ndef f(x): return x\n"
                               "f(1)\nprint(f.cache_info().hits)");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "first True False\n0\n");
}
