/*
 * Stresses the parser with extreme nesting, then checks identifier normalisation and source
 * positions. The nesting tests build their sources in loops and look at the resulting tree only
 * through shallow or iterative checks, so the tests themselves need no deep recursion. Every test
 * here asserts that parsing succeeded before it reads the tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "parser/front_end.hpp"

using quorvane::SymbolTable;
using quorvane::parser::parse;
namespace ast = quorvane::ast;

namespace {

std::string repeat(std::string_view part, int n) {
    std::string out;
    out.reserve(part.size() * n);
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

} // namespace

// Nesting far deeper than the thread's stack could hold recursively: parsing, the compile
// checks and the private-name rewriting continue on stack segments.
TEST(ParserNesting, DeepExpressionsParse) {
    const int depth = 100'000;
    // The shapes differ in how they nest: brackets need a closing partner, unary operators stack
    // to the right, attribute access grows to the left, and ** is right-associative. The last one
    // puts __y inside a class so that name rewriting has to reach the innermost level as well.
    const std::string sources[] = {
        "x = " + repeat("(", depth) + "1" + repeat(")", depth) + "\n",
        "x = " + repeat("[", depth) + repeat("]", depth) + "\n",
        "x = " + repeat("-", depth) + "1\n",
        "x = " + repeat("not ", depth) + "y\n",
        "x = " + repeat("a.", depth) + "b\n",
        "x = 2" + repeat(" ** 2", depth) + "\n",
        "class C:\n    x = " + repeat("(", depth) + "__y" + repeat(")", depth) + "\n",
    };
    for (const std::string& source : sources) {
        SymbolTable symbols;
        auto tree = parse(source, symbols);
        ASSERT_TRUE(tree.has_value()) << tree.error().message;
        EXPECT_EQ((*tree)->body.size, 1u);
    }
}

TEST(ParserNesting, DeepBlocksParse) {
    std::string source;
    const int depth = 2000;
    // Each header is indented one space more than the last, so every if is the sole statement of
    // the one before it.
    for (int i = 0; i < depth; ++i) source += std::string(i, ' ') + "if x:\n";
    source += std::string(depth, ' ') + "pass\n";
    SymbolTable symbols;
    auto tree = parse(source, symbols);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const ast::Stmt* s = (*tree)->body[0];
    int levels = 0;
    // Follows the first statement of each body until it meets the final pass, so a lost or merged
    // level would change the count.
    while (s->kind == ast::StmtKind::If) {
        s = s->as<ast::If>()->body[0];
        ++levels;
    }
    EXPECT_EQ(levels, depth);
}

TEST(ParserNames, IdentifiersAreNfkcNormalised) {
    SymbolTable symbols;
    // These bytes are the fullwidth letters for eval, which NFKC folds to plain ASCII.
    auto tree = parse("\xef\xbd\x85\xef\xbd\x96\xef\xbd\x81\xef\xbd\x8c = 1\n", symbols);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const auto* assign = (*tree)->body[0]->as<ast::Assign>();
    EXPECT_EQ(symbols.text(assign->targets[0]->as<ast::Name>()->id), "eval");
}

TEST(ParserNames, ByteOffsetsAndColumnsAreUtf8) {
    SymbolTable symbols;
    auto tree = parse("\xEF\xBB\xBFs = '\xc3\xa9'; t = 1\r\nu = 2\n", symbols);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const ast::Stmt* t = (*tree)->body[1];
    EXPECT_EQ(t->pos.col_offset, 10u); // past the two-byte é; the byte-order mark is not counted
    // Unlike the column, the offset includes the three bytes of the byte-order mark: 3 + 10 = 13.
    EXPECT_EQ(t->pos.offset, 13u);
    const ast::Stmt* u = (*tree)->body[2];
    EXPECT_EQ(u->pos.lineno, 2u);
    EXPECT_EQ(u->pos.col_offset, 0u);
}
