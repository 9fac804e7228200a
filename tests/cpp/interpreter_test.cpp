// The run of a script: limits at their boundaries, the memory figures of bindings, the
// outcomes of a run and what the host reads back.
#include <gtest/gtest.h>

#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "run_script.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"

using quorvane::Limits;
using quorvane::interpreter::Interpreter;
using qvtest::run;

namespace {

// Builds scripts of an exact size; a count of zero gives an empty string. Each repeated "pass"
// line counts as one operation, which the limit tests rely on.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

// The operation that brings the count up to the maximum is the one that fails, so a maximum of 10
// lets 9 operations complete.
TEST(Limits, TheTenthOperationFailsUnderALimitOfTen) {
    Limits limits;
    limits.max_operations = 10;
    EXPECT_EQ(run(repeat("pass\n", 9), limits).error, "");
    EXPECT_EQ(run(repeat("pass\n", 10), limits).error,
              "LimitExceeded: exceeded maximum of 10 operations");
    // A handler cannot keep the run going once the limit is passed.
    EXPECT_EQ(run("try:\n    while True: pass\nexcept Exception:\n    pass\nx = 1\n", limits)
                  .error.rfind("LimitExceeded: exceeded maximum of 10 operations", 0),
              0u);
}

TEST(Limits, ExecutionTimeIsCheckedEveryHundredOperations) {
    Limits limits;
    // With no time allowed, the first check of the clock must fail, so the result shows only
    // whether a check took place.
    limits.max_execution_time = quorvane::Duration{0, 0};
    // 98 operations end before the first check at one hundred and succeed despite the zero limit;
    // 150 go past it.
    EXPECT_EQ(run(repeat("pass\n", 98), limits).error, "");
    EXPECT_EQ(run(repeat("pass\n", 150), limits).error,
              "LimitExceeded: execution time exceeded 0ns");
}

TEST(Limits, WhileIterations) {
    Limits limits;
    limits.max_while_iterations = 3;
    EXPECT_EQ(run("i = 0\nwhile i < 2:\n    i += 1\n", limits).error, "");
    // Two iterations pass under a maximum of 3, but a loop that needs three fails. The reported
    // line is that of the while statement, not of its body.
    EXPECT_EQ(run("i = 0\nwhile i < 3:\n    i += 1\n", limits).error,
              "LimitExceeded: while loop exceeded maximum iterations (3) (at line 2)");
    // Each execution of the statement counts on its own.
    EXPECT_EQ(
        run("for k in range(3):\n    i = 0\n    while i < 2:\n        i += 1\n", limits).error, "");
}

// Here the limit itself is still allowed: "abcde" and its newline are exactly 6 bytes.
TEST(Limits, OutputBytes) {
    Limits limits;
    limits.max_stdout_bytes = 6;
    EXPECT_EQ(run("print('abcde')", limits).out, "abcde\n");
    // The first print uses 3 bytes and the second needs 5, which makes the 8 in the message. The
    // refused print writes nothing, not even the part that would fit, so the output stays "ab\n".
    auto over = run("print('ab')\nprint('cdef')", limits);
    EXPECT_EQ(over.out, "ab\n");
    EXPECT_EQ(over.error,
              "LimitExceeded: print output (8 bytes) exceeds limit (6 bytes) (at line 2)");
}

TEST(Limits, RecursionDepth) {
    Limits limits;
    limits.max_recursion_depth = 5;
    // f(n) nests n + 1 calls, since f(0) is a call too. f(4) therefore reaches depth 5 and fits
    // the limit, while f(5) needs a sixth level.
    const std::string def = "def f(n):\n    return 0 if n == 0 else f(n - 1)\n";
    EXPECT_EQ(run(def + "f(4)", limits).error, "");
    EXPECT_EQ(run(def + "f(5)", limits).error,
              "RecursionError: maximum recursion depth exceeded (5)");
    // The limit error is catchable as RecursionError, and the depth is back at rest after it.
    Interpreter interp(limits);
    // The text seen by the script leaves out the "(5)" that the host's display form has. The
    // closing f(4) needs all five levels, so it would fail if the caught error had left any depth
    // behind.
    EXPECT_EQ(
        run(interp, def + "try:\n    f(50)\nexcept RecursionError as e:\n    print(e)\nf(4)").out,
        "maximum recursion depth exceeded\n");
    EXPECT_EQ(interp.state().call_depth, 0u);
    EXPECT_EQ(interp.state().nesting_depth, 0u);
}

// Nesting of statements shares the recursion limit and its message: three levels of "if" fit a
// limit of 3 and the fourth fails. In the last script two levels surround the call and two lie
// inside f, four in all, which passes only because the body counts from zero.
TEST(Limits, NestedCompoundStatements) {
    Limits limits;
    limits.max_recursion_depth = 3;
    EXPECT_EQ(run("if 1:\n if 1:\n  if 1:\n   pass\n", limits).error, "");
    EXPECT_EQ(run("if 1:\n if 1:\n  if 1:\n   if 1:\n    pass\n", limits).error,
              "RecursionError: maximum recursion depth exceeded (3)");
    // A call restarts the count for its body.
    EXPECT_EQ(run("def f():\n if 1:\n  if 1:\n   pass\nif 1:\n if 1:\n  f()\n", limits).error, "");
}

TEST(Limits, SourceSizeAndBracketNesting) {
    // Five characters replace five spaces, so the source stays exactly at the limit, and one more
    // space is enough to refuse it.
    std::string exact(524'288, ' ');
    exact.replace(0, 5, "x = 1");
    EXPECT_EQ(run(exact).error, "");
    EXPECT_EQ(run(exact + " ").error, "SyntaxError: source exceeds the 524288-byte limit");
    Limits limits;
    limits.max_recursion_depth = 10;
    // Bracket nesting is also bound by the recursion limit, inclusively, but going over it gives a
    // SyntaxError.
    EXPECT_EQ(run("x = " + repeat("(", 10) + "1" + repeat(")", 10), limits).error, "");
    EXPECT_EQ(run("x = " + repeat("(", 11) + "1" + repeat(")", 11), limits).error,
              "SyntaxError: expression nesting is too deep");
}

TEST(Memory, BindingsAreChargedPerLiveObject) {
    using namespace quorvane::value;
    Interpreter interp;
    // A list of three small integers costs its base, one slot for each element and 8 bytes for
    // each integer.
    const std::uint64_t list3 = LIST_BASE + 3 * LIST_SLOT + 3 * 8;
    run(interp, "a = [1, 2, 3]");
    EXPECT_EQ(interp.accounted_bytes(), list3);
    run(interp, "b = a");
    // A second name for the same list adds nothing, as the charge belongs to the object.
    EXPECT_EQ(interp.accounted_bytes(), list3);
    // Growing through the alias and deleting the alias keeps the growth.
    run(interp, "b += [4]\ndel b");
    // The added element costs one more slot and its own 8 bytes, and these stay charged while "a"
    // still holds the list.
    EXPECT_EQ(interp.accounted_bytes(), list3 + LIST_SLOT + 8);
    run(interp, "del a");
    EXPECT_EQ(interp.accounted_bytes(), 0u);
    run(interp, "d = {'kk': 1}");
    // One entry with an 8-byte integer value, plus a key charged as a string base and its 2 bytes
    // of text.
    EXPECT_EQ(interp.accounted_bytes(), DICT_BASE + DICT_ENTRY + 8 + STR_BASE + 2);
    run(interp, "del d\nn = 5\nf = 1.5\nt = True");
    // The dict's charge is gone; what remains is 8 for the int, 8 for the float and 1 for the
    // bool.
    EXPECT_EQ(interp.accounted_bytes(), 8u + 8u + 1u);
}

// The 6 bytes are "hello" and its newline. They stay charged after the run ends and leave the
// account with the next run.
TEST(Memory, OutputIsCreditedWhenTheNextRunStarts) {
    Interpreter interp;
    run(interp, "print('hello')");
    EXPECT_EQ(interp.accounted_bytes(), 6u);
    run(interp, "pass");
    EXPECT_EQ(interp.accounted_bytes(), 0u);
}

TEST(Memory, TheLimitStopsGrowth) {
    Limits limits;
    limits.max_memory_bytes = 1000;
    auto r = run("xs = []\nwhile True:\n    xs += [0]\n", limits);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and leaves the reported byte count open.
    EXPECT_EQ(r.error.rfind("LimitExceeded: memory usage (", 0), 0u) << r.error;
}

TEST(Run, Outcomes) {
    auto raised = run("x = 1\n\nraise ValueError('bad')");
    EXPECT_EQ(raised.error, "ValueError: bad (at line 3)");
    // Output printed before the error is kept, and the statement after it does not run.
    auto printed = run("print('before')\ny = undefined\nprint('after')");
    EXPECT_EQ(printed.out, "before\n");
    EXPECT_EQ(printed.error, "NameError: name 'undefined' is not defined (at line 2)");
    // Inside a function body, the line of the statement in the body.
    EXPECT_EQ(run("def f():\n    x = 1\n    return x + missing\n\nf()").error,
              "NameError: name 'missing' is not defined (at line 3)");
    // These errors carry no "(at line n)" ending, unlike the SecurityErrors below.
    EXPECT_EQ(run("x = 1\nreturn").error, "SyntaxError: 'return' outside function");
    EXPECT_EQ(run("break").error, "SyntaxError: 'break' outside loop");
    EXPECT_EQ(run("def f():\n    global x\n    x = 1\n    global x").error,
              "SyntaxError: name 'x' is assigned to before global declaration");
    EXPECT_EQ(run("def f():\n    nonlocal q").error,
              "SyntaxError: no binding for nonlocal 'q' found");
    EXPECT_EQ(run("eval = 1").error,
              "SecurityError: cannot assign to dangerous name 'eval' (at line 1)");
    EXPECT_EQ(run("x = open").error, "SecurityError: access to 'open' is not allowed (at line 1)");
    EXPECT_EQ(run("def exec(): pass").error.rfind("SecurityError: function name 'exec'", 0), 0u);
    EXPECT_EQ(run("").error, "");
    // Python 3.12's statement is a syntax error of 3.11, before anything runs.
    EXPECT_EQ(run("x = 1\ntype X = int").error, "SyntaxError: invalid syntax");
}

// Bindings outlive a run of the same interpreter, so the second script still sees "a" and "c".
// "_b" is left out of the keys because of its leading underscore.
TEST(Run, VariablesPersistAndStateKeysHidePrivateNames) {
    Interpreter interp;
    run(interp, "a = 1\n_b = 2\nc = [a]");
    EXPECT_EQ(run(interp, "print(a, c)").out, "1 [1]\n");
    EXPECT_EQ(interp.state_keys(), (std::vector<std::string>{"a", "c"}));
    auto a = interp.get_variable("a");
    // The lookup yields an empty result for an unknown name, so it must be tested before it is
    // dereferenced.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->int_value(), 1);
    EXPECT_FALSE(interp.get_variable("zz"));
}

TEST(Run, InputVariablesAreBoundBeforeTheFirstStatement) {
    Interpreter interp;
    quorvane::interpreter::InputVariables inputs;
    inputs.emplace_back("n", quorvane::Value::from_int(41));
    EXPECT_EQ(interp.execute("print(n + 1)", std::move(inputs)).stdout_text, "42\n");
    quorvane::interpreter::InputVariables bad;
    // Input names pass the same check as assignments. The refusal comes before the script starts,
    // so "ran" is not printed and the error has no line.
    bad.emplace_back("os", quorvane::Value::from_int(1));
    auto response = interp.execute("print('ran')", std::move(bad));
    EXPECT_EQ(response.stdout_text, "");
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->display(), "SecurityError: cannot assign to dangerous name 'os'");
}
