// The managers the decimal and contextlib modules make, in with statements. The tests build
// them as those modules do: instances of the modules' marker classes holding their state in
// attributes.
#include <gtest/gtest.h>

#include "records.hpp"
#include "run_script.hpp"

using qvtest::run;

namespace {

// Overwrites the module on the class object the script's variable holds, so it must run after the
// script that defines the class and before the one that enters a with block. A failed ASSERT_TRUE
// returns from this helper alone; the calling test goes on.
void move_class(quorvane::interpreter::Interpreter& interp, const char* name, const char* module) {
    auto cls = interp.get_variable(name);
    ASSERT_TRUE(cls);
    cls->as<quorvane::value::ClassObject>()->module = module;
}

} // namespace

TEST(LocalContext, EnterSetsThePrecisionAndExitRestoresIt) {
    quorvane::interpreter::Interpreter interp;
    // A prec of 0 is falsy, so make(0) leaves enter_prec unset and stands for a local context that
    // asks for no precision of its own.
    ASSERT_EQ(run(interp, "class LocalContext: pass\nclass Context: pass\n"
                          "def make(prec):\n    m = LocalContext()\n    m.saved_prec = 28\n"
                          "    if prec: m.enter_prec = prec\n    m.ctx = Context()\n    return m")
                  .error,
              "");
    move_class(interp, "LocalContext", "decimal");
    // make(0) inside make(5) prints the surrounding 5, and once both blocks have ended it prints
    // 28. The division by zero leaves the make(7) block by an exception, so the last 28 shows that
    // the precision is restored on that path too.
    const auto r = run(interp, "with make(5) as c:\n    print(c.prec)\n    with make(0) as d:\n"
                               "        print(d.prec)\nwith make(0) as e:\n    print(e.prec)\n"
                               "try:\n    with make(7):\n        1 / 0\nexcept ZeroDivisionError:\n"
                               "    pass\nwith make(0) as g:\n    print(g.prec)");
    EXPECT_EQ(r.out, "5\n5\n28\n28\n");
    EXPECT_EQ(r.error, "");
}

TEST(ContextlibManagers, GeneratorManagersSuppressAndNullContext) {
    quorvane::interpreter::Interpreter interp;
    // null() without an argument sets no enter_result, which is the case that must bind None.
    ASSERT_EQ(run(interp, "class _GeneratorContextManager: pass\nclass suppress: pass\n"
                          "class nullcontext: pass\n"
                          "def cm(gen):\n    m = _GeneratorContextManager()\n    m.gen = gen\n"
                          "    return m\n"
                          "def quiet(*types):\n    m = suppress()\n    m.exceptions = list(types)\n"
                          "    return m\n"
                          "def null(*value):\n    m = nullcontext()\n"
                          "    if value: m.enter_result = value[0]\n    return m")
                  .error,
              "");
    move_class(interp, "_GeneratorContextManager", "contextlib");
    move_class(interp, "suppress", "contextlib");
    move_class(interp, "nullcontext", "contextlib");
    // The unreachable yield in no_yield is what makes it a generator, one that ends before
    // yielding. twice yields again on a normal exit, again does so after the exception is thrown
    // in, and each has its own message. LookupError must suppress the KeyError of {}["x"] as its
    // base class.
    const auto r = run(interp, R"(
def tag(name):
    print("<" + name + ">")
    try:
        yield name
    except KeyError as e:
        print("handled", e)
    finally:
        print("</" + name + ">")
with cm(tag("a")) as t: print("body", t)
with cm(tag("b")): raise KeyError("k")
print("after b")
def no_yield():
    return
    yield
try:
    with cm(no_yield()): pass
except RuntimeError as e: print(e)
def twice():
    yield 1
    yield 2
try:
    with cm(twice()): pass
except RuntimeError as e: print(e)
def again():
    try: yield 1
    except ValueError: yield 2
try:
    with cm(again()): raise ValueError
except RuntimeError as e: print(e)
def passthrough():
    yield 1
try:
    with cm(passthrough()): raise ValueError("through")
except ValueError as e: print("propagated", e)
with quiet(KeyError, IndexError): [][0]
with quiet(LookupError): {}["x"]
try:
    with quiet(KeyError): 1/0
except ZeroDivisionError: print("not suppressed")
with null(5) as n: print("null", n)
with null() as n: print("null", n)
)");
    // The two suppressed lookups print nothing, so the empty error is what shows they were
    // swallowed.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "<a>\nbody a\n</a>\n<b>\nhandled 'k'\n</b>\nafter b\n"
                     "generator didn't yield\ngenerator didn't stop\n"
                     "generator didn't stop after throw\npropagated through\nnot suppressed\n"
                     "null 5\nnull None\n");
}
