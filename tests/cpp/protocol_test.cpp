// The derived orderings of classes decorated with total_ordering, applied through the
// function the functools module calls; the expected texts are CPython 3.11's.
#include <gtest/gtest.h>

#include "eval/protocol/protocol.hpp"
#include "objects/exception_value.hpp"
#include "run_script.hpp"
#include "runtime/state.hpp"

using qvtest::run;

namespace {

// log records the calls to Le's own two methods, so the test can see which of them a derived
// operator uses and in what order. Gt answers "yes" or False and has no __eq__, so its derived
// operators must work from truth values and fall back on identity for equality.
constexpr std::string_view CLASSES = R"py(log = []
class Le:
    def __init__(self, x): self.x = x
    def __le__(self, o):
        log.append("le")
        return self.x <= o.x if isinstance(o, Le) else NotImplemented
    def __eq__(self, o):
        log.append("eq")
        return isinstance(o, Le) and self.x == o.x
    def __repr__(self): return f"Le({self.x})"
class Gt:
    def __init__(self, x): self.x = x
    def __gt__(self, o): return self.x > o if isinstance(o, int) else (self.x > o.x and "yes")
class Plain:
    pass
)py";

// Holds a StateScope on the interpreter's state during the call, which is made from outside a
// running script. The variable is dereferenced unchecked, so a script that defines name must have
// run first.
quorvane::Result<void> decorate(quorvane::interpreter::Interpreter& interp, const char* name) {
    quorvane::state::StateScope scope(interp.state());
    return quorvane::eval::protocol::add_total_ordering(*interp.get_variable(name));
}

} // namespace

TEST(TotalOrdering, DerivesTheMissingMethodsFromTheRoot) {
    quorvane::interpreter::Interpreter interp;
    ASSERT_EQ(run(interp, CLASSES).error, "");
    ASSERT_TRUE(decorate(interp, "Le"));
    ASSERT_TRUE(decorate(interp, "Gt"));
    const auto r = run(interp, R"py(
print(Le(1) < Le(2), Le(2) < Le(2), Le(3) > Le(2), Le(2) >= Le(2), log)
log.clear()
print(Le(1) > Le(2), log)
print(sorted([Le(3), Le(1), Le(2)]), min(Le(5), Le(4)))
class Sub(Le): pass
print(Sub(1) < Sub(2), Sub(2) >= Le(3))
print(Gt(1) < Gt(2), Gt(3) <= Gt(2), Gt(3) >= Gt(3), 5 < Gt(9), Gt(1) >= 0)
try: Le(1) < 5
except TypeError as e: print(e)
try: Le(1) >= 5
except TypeError as e: print(e)
)py");
    EXPECT_EQ(r.error, "");
    // Le(1) < Le(2) needs __le__ true and the two unequal, so it logs le, then eq; Le(3) > Le(2)
    // is the negated __le__ and logs le alone. The two Gt(3) objects are distinct, hence unequal,
    // so >= gives False.
    EXPECT_EQ(r.out, "True False True True ['le', 'eq', 'le', 'eq', 'le', 'le', 'eq']\n"
                     "False ['le']\n"
                     "[Le(1), Le(2), Le(3)] Le(4)\n"
                     "True False\n"
                     "True False False True True\n"
                     "'<' not supported between instances of 'Le' and 'int'\n"
                     "'>=' not supported between instances of 'Le' and 'int'\n");
}

TEST(TotalOrdering, RefusesAClassWithoutOrderingMethods) {
    quorvane::interpreter::Interpreter interp;
    ASSERT_EQ(run(interp, CLASSES).error, "");
    quorvane::state::StateScope scope(interp.state());
    auto r = quorvane::eval::protocol::add_total_ordering(*interp.get_variable("Plain"));
    // Ends the test here if the call succeeded, because r.error() below would then have nothing to
    // read.
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().is_exception());
    EXPECT_EQ(*quorvane::value::exception_message(r.error().value()),
              "must define at least one ordering operation: < > <= >=");
}
