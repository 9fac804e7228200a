// Local decimal contexts in a with statement: the precision the block runs under and the one
// restored after it. The test builds the managers as the decimal module is to make them:
// instances of its LocalContext marker class holding their state in attributes.
#include <gtest/gtest.h>

#include "records.hpp"
#include "run_script.hpp"

using qvtest::run;

namespace {

void move_class(quorvane::interpreter::Interpreter& interp, const char* name, const char* module) {
    auto cls = interp.get_variable(name);
    ASSERT_TRUE(cls);
    cls->as<quorvane::value::ClassObject>()->module = module;
}

} // namespace

TEST(LocalContext, EnterSetsThePrecisionAndExitRestoresIt) {
    quorvane::interpreter::Interpreter interp;
    ASSERT_EQ(run(interp, "class LocalContext: pass\nclass Context: pass\n"
                          "def make(prec):\n    m = LocalContext()\n    m.saved_prec = 28\n"
                          "    if prec: m.enter_prec = prec\n    m.ctx = Context()\n    return m")
                  .error,
              "");
    move_class(interp, "LocalContext", "decimal");
    const auto r = run(interp, "with make(5) as c:\n    print(c.prec)\n    with make(0) as d:\n"
                               "        print(d.prec)\nwith make(0) as e:\n    print(e.prec)\n"
                               "try:\n    with make(7):\n        1 / 0\nexcept ZeroDivisionError:\n"
                               "    pass\nwith make(0) as g:\n    print(g.prec)");
    EXPECT_EQ(r.out, "5\n5\n28\n28\n");
    EXPECT_EQ(r.error, "");
}
