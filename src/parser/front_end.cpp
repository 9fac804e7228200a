/*
 * Runs the parse in a fixed order: syntax, then the compile-time checks that fill the scope table,
 * then the in-place rewriting of private names. A failure at any step returns an error in place of
 * the tree, so a tree left partly rewritten never reaches the caller. The enclosed variant puts
 * synthetic nodes around the parsed body before the checks, so that the checks and the rewriting
 * both see the nesting as if it had been written.
 */
#include "parser/front_end.hpp"

#include "parser/checks.hpp"
#include "parser/mangle.hpp"

namespace quorvane::parser {

namespace {

// The names the enclosing function and class bind: no identifier, so no name of the source
// can mean them.
constexpr std::string_view ENCLOSING_NAME = "<enclosing>";
constexpr std::string_view CLASS_BINDING = "<class>";

} // namespace

std::expected<ParsedModule, error::InterpreterError>
parse_module_enclosed(std::string_view source, SymbolTable& symbols, std::span<const Symbol> cells,
                      std::string_view class_name) {
    ParsedModule module;
    ParseResult parsed = parse_syntax(source, symbols);
    if (!parsed) return std::unexpected(std::move(parsed).error());
    ast::Tree& tree = **parsed;
    ast::Span<ast::Stmt*> body = tree.body;
    // The nesting is built from the inside out: the class takes the parsed body, then the function
    // below takes the class, or the bare body when there is no class.
    if (!class_name.empty()) {
        auto* c = tree.arena.make<ast::ClassDef>();
        c->kind = ast::StmtKind::ClassDef;
        c->name = symbols.intern(CLASS_BINDING);
        // The rewriting derives its prefix from written_name, so the real class name goes here
        // while the bound name stays the placeholder.
        c->written_name = symbols.intern(class_name);
        c->body = body;
        ast::Stmt* only = c;
        body = tree.arena.copy(&only, 1);
    }
    auto* args = tree.arena.make<ast::Arguments>();
    std::vector<ast::Arg*> params;
    for (const Symbol cell : cells) params.push_back(tree.arena.make<ast::Arg>(ast::Pos{}, cell));
    args->args = tree.arena.copy(params.data(), params.size());
    auto* f = tree.arena.make<ast::FunctionDef>();
    f->kind = ast::StmtKind::FunctionDef;
    f->name = f->written_name = symbols.intern(ENCLOSING_NAME);
    f->args = args;
    f->body = body;
    ast::Stmt* only = f;
    tree.body = tree.arena.copy(&only, 1);
    if (auto broken = check_compile_rules(tree, symbols, module.scopes, source))
        return std::unexpected(std::move(*broken));
    StackRefusal refusal;
    if (!mangle::mangle_private_names(tree.body, symbols, refusal))
        return std::unexpected(refusal_error(refusal));
    module.tree = std::move(*parsed);
    return module;
}

std::expected<ParsedModule, error::InterpreterError> parse_module(std::string_view source,
                                                                  SymbolTable& symbols) {
    ParsedModule module;
    ParseResult tree = parse_without_mangling(source, symbols, module.scopes);
    if (!tree) return std::unexpected(std::move(tree).error());
    StackRefusal refusal;
    // On a refusal the partly rewritten tree is dropped along with the local result.
    if (!mangle::mangle_private_names((*tree)->body, symbols, refusal))
        return std::unexpected(refusal_error(refusal));
    module.tree = std::move(*tree);
    return module;
}

ParseResult parse(std::string_view source, SymbolTable& symbols) {
    auto module = parse_module(source, symbols);
    if (!module) return std::unexpected(std::move(module).error());
    return std::move(module->tree);
}

} // namespace quorvane::parser
