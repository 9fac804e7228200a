/*
 * Parses small class bodies and checks how names with two leading underscores are rewritten to
 * include the class name. The tests walk from the module body down to the node of interest and
 * turn its symbols back into text. That lookup must use the same SymbolTable the parse filled.
 */
#include <gtest/gtest.h>

#include "parser/front_end.hpp"

using quorvane::SymbolTable;
namespace ast = quorvane::ast;

// A rewritten definition binds the rewritten name and keeps the written one for `__name__`.
TEST(ParserMangle, DefinitionsKeepTheirWrittenName) {
    SymbolTable symbols;
    auto tree = quorvane::parser::parse(
        "class Widget:\n    def __build(self): pass\n    class __Part: pass\n", symbols);
    // Stops the test on a parse error, since the lines below dereference the tree.
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const auto* widget = (*tree)->body[0]->as<ast::ClassDef>();
    EXPECT_EQ(symbols.text(widget->name), "Widget");
    const auto* build = widget->body[0]->as<ast::FunctionDef>();
    EXPECT_EQ(symbols.text(build->name), "_Widget__build");
    EXPECT_EQ(symbols.text(build->written_name), "__build");
    // A nested class is treated like a method: the name it binds in Widget takes the prefix of
    // Widget, the enclosing class.
    const auto* part = widget->body[1]->as<ast::ClassDef>();
    EXPECT_EQ(symbols.text(part->name), "_Widget__Part");
    EXPECT_EQ(symbols.text(part->written_name), "__Part");
}

// parse_syntax leaves names as written, so __x inside class A does not become _A__x.
TEST(ParserMangle, SyntaxOnlyParseIsNotRewritten) {
    SymbolTable symbols;
    auto tree = quorvane::parser::parse_syntax("class A:\n    __x = 1\n", symbols);
    ASSERT_TRUE(tree.has_value());
    const auto* assign = (*tree)->body[0]->as<ast::ClassDef>()->body[0]->as<ast::Assign>();
    EXPECT_EQ(symbols.text(assign->targets[0]->as<ast::Name>()->id), "__x");
}

TEST(ParserMangle, ImportsBindTheRewrittenName) {
    SymbolTable symbols;
    auto tree = quorvane::parser::parse(
        "class A:\n    import __a.b\n    import __m as __n\n    from x import __y, z as __w\n",
        symbols);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    const auto& body = (*tree)->body[0]->as<ast::ClassDef>()->body;
    const ast::Alias* dotted = body[0]->as<ast::Import>()->names[0];
    // A dotted import keeps its full path for finding the module, but binds only the first
    // component, and that is the part rewritten.
    EXPECT_EQ(symbols.text(dotted->name), "__a.b");
    EXPECT_EQ(symbols.text(dotted->bound), "_A__a");
    const ast::Alias* plain = body[1]->as<ast::Import>()->names[0];
    // Without a dot the module name itself is rewritten too, not only the alias after "as".
    EXPECT_EQ(symbols.text(plain->name), "_A__m");
    EXPECT_EQ(symbols.text(plain->bound), "_A__n");
    const auto& from = body[2]->as<ast::ImportFrom>()->names;
    EXPECT_EQ(symbols.text(from[0]->bound), "_A__y");
    // z has no leading underscores and stays as it is, while its alias __w is still rewritten.
    EXPECT_EQ(symbols.text(from[1]->name), "z");
    EXPECT_EQ(symbols.text(from[1]->bound), "_A__w");
}
