/*
 * Exercises small parts on their own: template filling, the bracket depth scan, the refusal of
 * names and attributes, the display forms of interpreter errors, and symbol interning. The
 * filling, scanning and refusal checks are single calls that share no state. The line stamping and
 * symbol tests instead make several calls on one object, because what an earlier call left behind
 * decides the later result. Messages are compared as whole strings, so a change of wording in the
 * code has to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/bracket_depth.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"

using quorvane::fill;
using quorvane::interpreter::bracket_depth_exceeds;
namespace security = quorvane::security;

// Fields take the arguments from left to right, whether integer, std::string or literal.
TEST(Fill, ReplacesFieldsInOrder) {
    EXPECT_EQ(fill("{} + {} = {}", 1, std::string("two"), "3"), "1 + two = 3");
    // The doubled pair is an escape and consumes no argument, so -5 goes to the one real field.
    EXPECT_EQ(fill("{{}} {}", -5), "{} -5");
    EXPECT_EQ(fill("no fields"), "no fields");
    // Lone braces are themselves; doubled ones around a field stand for one each.
    EXPECT_EQ(fill("{x} }{ {", 7), "{x} }{ {7");
    // Three braces read as an escaped brace next to a field: "{{" gives "{", "{}" takes "1" and
    // "}}" gives "}". The final "}}" has no field near it and still collapses to one brace.
    EXPECT_EQ(fill("a {{{}}} b {} }}", "1", 2), "a {1} b 2 }");
    // This is 2^64 - 1, which a conversion through a signed 64-bit integer would print as -1.
    EXPECT_EQ(fill("{}", static_cast<unsigned long long>(18446744073709551615ull)),
              "18446744073709551615");
}

// A depth equal to the limit is accepted and only the next opener exceeds it. The openers are
// never closed, so the scan judges the depth reached, not whether the text balances.
TEST(BracketDepth, LimitIsInclusive) {
    EXPECT_FALSE(bracket_depth_exceeds(std::string(1000, '('), 1000));
    EXPECT_TRUE(bracket_depth_exceeds(std::string(1001, '('), 1000));
}

TEST(BracketDepth, Cases) {
    struct Case {
        const char* text;
        unsigned limit;
        bool exceeds;
    };
    // In the first two rows three closers leave the depth at 0, so one opener makes 1 and two make
    // 2. A depth that could go negative would end at -1 in the second row and miss the excess. In
    // the last row the depth goes 1, 0, 1, which stays within the limit.
    const Case cases[] = {
        {")))(", 1, false}, // closers never take the depth below zero
        {")))((", 1, true},
        {"'((('", 1, false}, // brackets inside strings are not counted
        {"\"(((\"", 1, false},
        {"# (((\n(", 1, false}, // nor in comments, up to the end of the line
        {"# (((\n((", 1, true},
        {"'\\'((('", 1, false},  // an escaped quote does not end the string
        {"'abc\n(((", 1, false}, // an unclosed string hides the rest, newlines included
        {"([{", 2, true},        // any opener counts
        {"(]", 0, true},
        {"(]", 1, false},
        {"(](", 1, false}, // closers pair with any opener
    };
    // The text is streamed on failure because it is what identifies the row.
    for (const Case& c : cases) {
        EXPECT_EQ(bracket_depth_exceeds(c.text, c.limit), c.exceeds) << c.text;
    }
}

TEST(Validator, BlockedNames) {
    for (const char* name : {"os", "dir", "sys", "eval", "exec", "open", "file", "locals", "shutil",
                             "compile", "globals", "__import__", "subprocess"}) {
        EXPECT_FALSE(security::is_name_allowed(name)) << name;
    }
    // Names are matched whole and with case, so "OS", "evals" and "os_path" pass although they
    // resemble blocked ones. The empty name passes too.
    for (const char* name : {"OS", "Eval", "os_path", "", "x", "evals", "print", "__name__"}) {
        EXPECT_TRUE(security::is_name_allowed(name)) << name;
    }
}

TEST(Validator, BlockedAttributes) {
    for (const char* name :
         {"__mro__", "__code__", "__dict__", "__spec__", "__class__", "__bases__", "__loader__",
          "__globals__", "__closure__", "__builtins__", "__subclasses__"}) {
        EXPECT_FALSE(security::is_attribute_allowed(name)) << name;
    }
    // Double underscores alone do not block an attribute, and "mro" passes while "__mro__" is
    // refused.
    for (const char* name : {"__doc__", "__name__", "__module__", "__init__", "mro", ""}) {
        EXPECT_TRUE(security::is_attribute_allowed(name)) << name;
    }
}

// The context selects the wording for a name, while an attribute has a single form that takes no
// context.
TEST(Validator, RefusalTexts) {
    using security::NameContext;
    EXPECT_EQ(security::name_refusal(NameContext::Access, "eval"),
              "access to 'eval' is not allowed");
    EXPECT_EQ(security::name_refusal(NameContext::FunctionName, "open"),
              "function name 'open' is a dangerous builtin and not allowed");
    EXPECT_EQ(security::name_refusal(NameContext::Assignment, "os"),
              "cannot assign to dangerous name 'os'");
    EXPECT_EQ(security::attribute_refusal("__dict__"),
              "access to '__dict__' is not permitted for security reasons");
}

#include "runtime/interpreter_error.hpp"

using quorvane::error::ErrorKind;
using quorvane::error::InterpreterError;

TEST(InterpreterError, DisplayForms) {
    EXPECT_EQ(InterpreterError::recursion(1000).display(),
              "RecursionError: maximum recursion depth exceeded (1000)");
    // The version found comes first and the expected one second; swapping the arguments would
    // still compile and report them the wrong way round.
    EXPECT_EQ(InterpreterError::state_format(0, 16).display(),
              "interpreter state format superseded: found version 0, expected 16; host must "
              "restart from initial step");
    // An empty message keeps the separator, including its trailing space.
    EXPECT_EQ(InterpreterError::tool("fetch", "").display(), "ToolError in 'fetch': ");
    EXPECT_EQ(InterpreterError::exception("ZeroDivisionError", "division by zero").display(),
              "ZeroDivisionError: division by zero");
    EXPECT_EQ(InterpreterError::name_not_defined("x").display(),
              "NameError: name 'x' is not defined");
}

// The first stamp wins: after 7, the stamp with 2 changes nothing. Code that stamps an error again
// further out therefore cannot overwrite the line recorded nearest to the failure.
TEST(InterpreterError, StampLineOnce) {
    auto e = InterpreterError::with_message(ErrorKind::RuntimeError, "boom");
    e.stamp_line(7);
    e.stamp_line(2);
    EXPECT_EQ(e.display(), "RuntimeError: boom (at line 7)");
    auto t = InterpreterError::tool("fetch", "bad");
    t.stamp_line(3);
    EXPECT_EQ(t.display(), "ToolError in 'fetch': bad (at line 3)");
    // A SyntaxError is displayed without a line even after it has been stamped.
    auto s = InterpreterError::with_message(ErrorKind::SyntaxError, "invalid syntax");
    s.stamp_line(3);
    EXPECT_EQ(s.display(), "SyntaxError: invalid syntax");
}

#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"

TEST(SymbolTable, PredefinedAndInterned) {
    quorvane::SymbolTable table;
    EXPECT_EQ(table.text(quorvane::SYM___init__), "__init__");
    // Interning a predefined text must return its constant, otherwise comparisons with SYM_self
    // would miss names that come from a script.
    EXPECT_EQ(table.intern("self"), quorvane::SYM_self);
    quorvane::Symbol a = table.intern("alpha");
    EXPECT_EQ(table.intern(std::string("alpha")), a);
    EXPECT_EQ(table.text(a), "alpha");
    // The symbol comes back through the second argument and the return value says whether the text
    // is interned. "beta" never was, so the lookup fails.
    quorvane::Symbol found;
    EXPECT_TRUE(table.find("alpha", found));
    EXPECT_FALSE(table.find("beta", found));
}
