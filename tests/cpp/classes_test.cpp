// User classes where the sandbox's behaviour is its own: the text of instances and methods
// (never an address), refused names and attributes, and classes kept across runs.
#include <gtest/gtest.h>

#include "run_script.hpp"

using qvtest::run;

TEST(Classes, TextFormsShowNoAddress) {
    const auto r = run("class C:\n    def f(self): pass\nc = C()\nprint(c, C, c.f, C.f)");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.out, "<C object> <class '__main__.C'> <bound method C.f of <C object>> "
                     "<function C.f>\n");
}

TEST(Classes, RefusedNamesAndAttributes) {
    EXPECT_EQ(run("x = 1\nclass eval: pass").error,
              "SecurityError: cannot assign to dangerous name 'eval' (at line 2)");
    EXPECT_EQ(run("class C:\n    @staticmethod\n    def exec(): pass")
                  .error.rfind("SecurityError: function name 'exec'", 0),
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
