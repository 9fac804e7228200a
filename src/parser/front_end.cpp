#include "parser/front_end.hpp"

#include "parser/mangle.hpp"

namespace quorvane::parser {

std::expected<ParsedModule, error::InterpreterError> parse_module(std::string_view source,
                                                                  SymbolTable& symbols) {
    ParsedModule module;
    ParseResult tree = parse_without_mangling(source, symbols, module.scopes);
    if (!tree) return std::unexpected(std::move(tree).error());
    mangle::mangle_private_names((*tree)->body, symbols);
    module.tree = std::move(*tree);
    return module;
}

ParseResult parse(std::string_view source, SymbolTable& symbols) {
    auto module = parse_module(source, symbols);
    if (!module) return std::unexpected(std::move(module).error());
    return std::move(module->tree);
}

} // namespace quorvane::parser
