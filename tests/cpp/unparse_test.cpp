// The default-expression printer: each printed default parses back to the same expression
// (printing the re-parsed default gives the same text) and evaluates to the same value.
#include <gtest/gtest.h>

#include <string>

#include "objects/function_object.hpp"
#include "parser/ast.hpp"
#include "parser/front_end.hpp"
#include "parser/unparse.hpp"
#include "run_script.hpp"
#include "runtime/state.hpp"

namespace ast = quorvane::ast;
using quorvane::SymbolTable;
using quorvane::eval::functions::default_texts;
using quorvane::eval::functions::unparse_expr;

namespace {

// Names the defaults below read.
constexpr std::string_view PRELUDE = R"(a = 3
b = 4
c = 5
xs = [1, 2, 3]
class O: pass
o = O()
o.attr = [10, 20]
class K:
    def __getitem__(self, k): return k
k = K()
def fn(*args, **kw): return (args, kw)
)";

// The first default of the innermost `def f` of `source`.
const ast::Expr* default_of(const ast::Tree& tree) {
    // The walk takes the last statement of a body and goes down while it is a function without
    // defaults. In "async def g(): def f(x=...)" g has none, so the search enters its body and
    // stops at f.
    ast::Span<ast::Stmt*> body = tree.body;
    while (!body.empty()) {
        const ast::Stmt* s = body[body.size - 1];
        // A last statement that is not a function ends the walk with null, so a test source must
        // put its function last in the body.
        if (s->kind != ast::StmtKind::FunctionDef && s->kind != ast::StmtKind::AsyncFunctionDef)
            return nullptr;
        const auto* d = s->as<ast::FunctionDef>();
        // Positional defaults are looked at before keyword-only ones, so a function with both
        // yields a positional one.
        if (d->args->defaults.size > 0) return d->args->defaults[0];
        if (d->args->kw_defaults.size > 0) return d->args->kw_defaults[0];
        body = d->body;
    }
    return nullptr;
}

// The printed default of `def f(x=EXPR): pass`, or the printer's error message.
std::string print_default(std::string_view expr) {
    SymbolTable symbols;
    // The symbol table filled by the parser is the one the printer reads, so both calls must share
    // it.
    auto tree = quorvane::parser::parse("def f(x=" + std::string(expr) + "): pass\n", symbols);
    // Failures come back as ordinary text, so a row that does not parse shows up as a mismatch
    // with the reason in it.
    if (!tree) return "parse error: " + tree.error().display();
    auto text = unparse_expr(default_of(**tree), symbols);
    return text ? *text : "error: " + text.error().interpreter_error().message;
}

// Evaluates an expression in a fresh run and returns what the script printed, or text that begins
// with "error".
std::string value_text(std::string_view probe, const std::string& expr) {
    std::string shown(probe);
    // The parentheses keep the probe outside the expression. With "{}()" the text "lambda: 1"
    // becomes "(lambda: 1)()", a call of the lambda; without them the call would belong to the
    // lambda's body. A probe must contain "{}", since replace throws when find reports no
    // position.
    shown.replace(shown.find("{}"), 2, "(" + expr + ")");
    auto r = qvtest::run(std::string(PRELUDE) + "print(repr(" + shown + "))\n");
    return r.error.empty() ? r.out : "error: " + r.error;
}

// One row: the source of a default, the text it should print as, and how to look at its value.
struct Case {
    std::string_view expr;
    std::string_view printed; // empty: the source as written
    // Lambdas and generators do not show their content in their repr, so their rows call them or
    // turn them into a list and compare that.
    std::string_view probe = "{}";
};

// Spelling is not kept, only meaning: "0xff" prints as 255 and "2." as 2.0. Grouping follows the
// parse: "-2 ** 2" is a negated power and prints as "-(2 ** 2)", while "(-2) ** 2" is a power of a
// negative number and prints as "((-2) ** 2)". A new row needs a source that runs after the
// prelude without error.
const Case CASES[] = {
    // Operators: one pair of parentheses per operation; unary operations and lambdas wrapped
    // where they are operands.
    {"a + b * c", "(a + (b * c))"},
    {"-1", "-1"},
    {"(-2) ** 2", "((-2) ** 2)"},
    {"2 ** -1", "(2 ** (-1))"},
    {"-2 ** 2", "-(2 ** 2)"},
    {"(-a).real", "(-a).real"},
    {"(-a)(1) if False else 0", "((-a)(1) if False else 0)"},
    {"(not a) == b", "((not a) == b)"},
    {"not a == b", "not (a == b)"},
    {"-(not a)", "-(not a)"},
    {"- -a", "-(-a)"},
    {"~a | +b", "((~a) | (+b))"},
    {"a and b or not c", "((a and b) or (not c))"},
    {"a < b <= c != 9", "(a < b <= c != 9)"},
    {"a is not None and a not in xs", "((a is not None) and (a not in xs))"},
    {"a if b else c", "(a if b else c)"},
    {"(lambda: 1) if a else 2", "((lambda : 1) if a else 2)", "{}()"},
    {"(lambda: 7)() + 1", "((lambda : 7)() + 1)"},
    // Lambdas keep their defaults, "/" and a bare "*".
    {"lambda: 1", "lambda : 1", "{}()"},
    {"lambda q, /, r=2, *, t=3: q + r + t", "lambda q, /, r=2, *, t=3: ((q + r) + t)", "{}(1)"},
    {"lambda *args, k=lambda: 5, **kw: k()", "lambda *args, k=(lambda : 5), **kw: k()", "{}()"},
    // Displays, comprehensions, calls, subscripts.
    {"(1,)", ""},
    {"()", ""},
    {"[*xs, 4]", ""},
    {"{1, 2}", ""},
    {"{**{'a': 1}, 'b': 2}", ""},
    {"o.attr[1]", ""},
    {"(xs[1:], xs[::2], xs[:-1])", "(xs[1:], xs[::2], xs[:(-1)])"},
    {"k[1:2, ::3]", ""},
    {"k[1,]", ""},
    {"k[()]", ""},
    {"fn(*xs, key=3, **{'z': 1})", ""},
    {"fn(a, (x for x in xs))", "fn(a, (x for x in xs))", "{}[0][1]"},
    {"list(x for x in xs)", "list((x for x in xs))"},
    {"k[*xs]", "k[*xs,]"},
    {"(a, *xs, *[b])", ""},
    {"{(lambda: 1): 2}", "{(lambda : 1): 2}", "list({})[0]()"},
    {"not not a", "not (not a)"},
    {"fn(a)[0][1:].count(2)", ""},
    {"f'{a!a}{b\"\"!s:>5}'", "f\"{a!a}{b''!s:>5}\""},
    {"[x * 2 for x in xs if x > 1]", "[(x * 2) for x in xs if (x > 1)]"},
    {"[y for x in [xs, xs] for y in x if y if y > 1]",
     "[y for x in [xs, xs] for y in x if y if (y > 1)]"},
    {"{x: y for x, y in zip(xs, xs)}", "{x: y for (x, y) in zip(xs, xs)}"},
    {"{x for x in xs}", ""},
    {"(x for x in xs)", "", "list({})"},
    // Literals read back exactly.
    {"'it\\'s \\\\'", "'it\\'s \\\\'"},
    {"\"it's\"", "'it\\'s'"},
    {"'a\\nb\\tc\\r\\x00\\x7f\\u200b\\U0001f600'", "'a\\nb\\tc\\r\\x00\\x7f\\u200b\U0001f600'"},
    {"'\\ud800'", ""},
    {"'é☃'", ""},
    {"u'x'", ""},
    {"b'\\x00\\n\\'\\xff\"\\\\'", "b'\\x00\\n\\'\\xff\"\\\\'"},
    {"2.0", ""},
    {"2.", "2.0"},
    {"0.1", ""},
    {"1e22", "10000000000000000000000.0"},
    {"1e-7", "0.0000001"},
    {"1e309", ""},
    {"-1e309", ""},
    {"1e309 - 1e309", "(1e309 - 1e309)"},
    {"2j", ""},
    {"1.5j", ""},
    {"1 + 2j", "(1 + 2j)"},
    {"1e309j", ""},
    {"1 .real", "(1).real"},
    {"1.5.real", ""},
    {"0xff", "255"},
    {"12345678901234567890123", ""},
    {"(..., None, True, False)", ""},
    // F-strings: conversions, nested specs, escaped braces and quotes, strings and f-strings in
    // fields.
    {"f'{a!r:>{b}} and {{braces}} \"q\"'", "f\"{a!r:>{b}} and {{braces}} \\\"q\\\"\""},
    {"f'{a=}'", "f\"a={a!r}\""},
    {"f'{a:{b}{c}}'", "f\"{a:{b}{c}}\""},
    {"f'{a:>{b!r}}'", "f\"{a:>{b!r}}\""},
    {"f'{\"x\" + \"y\"}'", "f\"{('x' + 'y')}\""},
    {"f\"\"\"{\"it's\"}\"\"\"", ""},
    {"f\"{f'{a}'}\"", "f'{f\"{a}\"}'"},
    {"f'{ {1: 2}[1]}'", "f\"{ {1: 2}[1]}\""},
    {"f'{a != b}'", "f\"{(a != b)}\""},
    {"f'{(lambda: 9)()}'", "f\"{(lambda : 9)()}\""},
    {"f'line\\n{a}\\\\'", "f\"line\\n{a}\\\\\""},
    {"f''", "f\"\""},
};

} // namespace

// Each row passes through three checks: the exact text, a second print of that text, and the value
// of both texts.
TEST(Unparse, DefaultsReadBackToTheSameExpression) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.expr));
        const std::string printed = print_default(c.expr);
        EXPECT_EQ(printed, c.printed.empty() ? c.expr : c.printed);
        // Printing must reach a fixed point after one step, so "(a + (b * c))" may not gain
        // another pair of parentheses when it is read again.
        EXPECT_EQ(print_default(printed), printed);
        const std::string expected = value_text(c.probe, std::string(c.expr));
        // A search from the end limited to position 0 is a prefix test. Without it, two runs
        // failing with the same message would compare equal and the row would pass without having
        // evaluated anything.
        EXPECT_EQ(expected.rfind("error", 0), std::string::npos) << expected;
        EXPECT_EQ(value_text(c.probe, printed), expected);
    }
}

// Only the text is compared here, because y and z have no values. The outer async function has no
// defaults, so the search passes through it to f.
TEST(Unparse, AsyncComprehensionKeepsAsyncFor) {
    SymbolTable symbols;
    auto tree = quorvane::parser::parse(
        "async def g():\n    def f(x=[y async for y in z if y]): pass\n", symbols);
    // A fatal assertion is needed because the tree is dereferenced next.
    ASSERT_TRUE(tree) << tree.error().display();
    auto text = unparse_expr(default_of(**tree), symbols);
    ASSERT_TRUE(text) << text.error().interpreter_error().message;
    EXPECT_EQ(*text, "[y async for y in z if y]");
}

// Walrus, await, yield and yield from are refused, also deep inside the default and inside a
// lambda's own default; the definition itself still runs.
TEST(Unparse, RefusedExpressionsNameTheirKind) {
    // The number is the one the message must carry after "Discriminant". A yield gives 13 both as
    // the default itself and inside the default of a lambda, so the message names the refused
    // inner expression and not the lambda around it.
    const std::pair<std::string_view, int> cases[] = {
        {"def f(x=(y := 1)): pass", 1},
        {"def f(x=fn([1, {2: (y := 1)}])): pass", 1},
        {"async def g():\n    def f(x=await g()): pass", 12},
        {"def g():\n    def f(x=(yield)): pass", 13},
        {"def g():\n    def f(x=(yield from xs)): pass", 14},
        {"def g():\n    def f(x=lambda y=(yield): y): pass", 13},
    };
    for (auto [source, kind] : cases) {
        SCOPED_TRACE(std::string(source));
        SymbolTable symbols;
        auto tree = quorvane::parser::parse(std::string(source) + "\n", symbols);
        // These sources must parse: the refusal has to come from the printer, not from the parser.
        ASSERT_TRUE(tree) << tree.error().display();
        auto text = unparse_expr(default_of(**tree), symbols);
        ASSERT_FALSE(text);
        EXPECT_EQ(text.error().interpreter_error().message,
                  "unsupported default argument expression (see "
                  "CONFORMANCE.md#unsupported-language-features): Discriminant(" +
                      std::to_string(kind) + ")");
        // Running the definition needs no printed default, so it succeeds. The prelude supplies
        // fn, which the second row calls while f is being defined.
        EXPECT_EQ(qvtest::run(std::string(PRELUDE) + std::string(source) + "\n").error, "");
    }
}

// One frame of the native stack per level could overflow at this depth, both for nested operators
// and for nested displays.
TEST(Unparse, DeepDefaultsPrintOnStackSegments) {
    const int depth = 100'000;
    const std::string minus(depth, '-');
    std::string expected;
    // Builds the expected text without recursion. For depth 3 the loop gives "-(-(-(", the last
    // parenthesis becomes the 1, and two closing ones follow: "-(-(-1))". The innermost minus has
    // a plain literal as operand and takes no parentheses.
    for (int i = 0; i < depth; ++i) expected += "-(";
    expected.back() = '1';
    expected += std::string(depth - 1, ')');
    EXPECT_EQ(print_default(minus + "1"), expected);
    // A list in a list needs no extra parentheses, so this text must come back unchanged.
    std::string nested = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(print_default(nested), nested);
}

TEST(Unparse, DefaultTextsOfAFunction) {
    // The interpreter is declared outside the run because the functions and the symbols are read
    // from it afterwards.
    quorvane::interpreter::Interpreter interp;
    auto r = qvtest::run(interp, "def f(p, q=1 + 2, *, r, s='x\\n'): pass\n"
                                 "g = lambda t=[1], *, u=-1: 0\n"
                                 "def h(x=(y := 1)): pass\n");
    ASSERT_EQ(r.error, "");
    quorvane::state::StateScope scope(interp.state());
    const SymbolTable& symbols = interp.state().symbols;
    // Looks a function up by its script name. The variable is dereferenced and cast without a
    // check, so the script above must have bound the name to a function.
    auto texts_of = [&](std::string_view name) {
        auto fn = interp.get_variable(name);
        return default_texts(*fn->as<quorvane::value::FunctionObject>(), symbols);
    };
    auto f = texts_of("f");
    ASSERT_TRUE(f);
    // Only parameters with a default are listed here: p has none and leaves no entry.
    EXPECT_EQ(f->positional, std::vector<std::string>{"(1 + 2)"});
    // Keyword-only parameters keep one slot each, empty where there is no default. So r takes slot
    // 0 with no text and s takes slot 1, and a slot can be matched to its parameter by position.
    ASSERT_EQ(f->keyword_only.size(), 2u);
    EXPECT_FALSE(f->keyword_only[0]);
    EXPECT_EQ(f->keyword_only[1], "'x\\n'");
    // A lambda is a function object too and goes through the same path.
    auto g = texts_of("g");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->positional, std::vector<std::string>{"[1]"});
    EXPECT_EQ(g->keyword_only[0], "-1");
    // One default that cannot be printed makes the whole request fail instead of leaving a gap in
    // the list.
    EXPECT_FALSE(texts_of("h"));
}
