#include "parser/front_end.hpp"

#include "parser/mangle.hpp"

namespace quorvane::parser {

ParseResult parse(std::string_view source, SymbolTable& symbols) {
    ParseResult tree = parse_without_mangling(source, symbols);
    if (tree) mangle::mangle_private_names((*tree)->body, symbols);
    return tree;
}

} // namespace quorvane::parser
