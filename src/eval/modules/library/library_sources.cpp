#include "eval/modules/library/library_sources.hpp"

#include "parser/tokenizer.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::modules::library {

namespace {

// Never destroyed, and filled by constructors that run before main in any order.
std::vector<std::string_view>& listed() {
    static auto& sources = *new std::vector<std::string_view>();
    return sources;
}

} // namespace

LibrarySource::LibrarySource(std::string_view text) : text_(text) {
    listed().push_back(text);
}

std::span<const std::string_view> library_sources() {
    return listed();
}

bool is_listed_source(std::string_view text) {
    for (std::string_view source : listed())
        if (source.data() == text.data() && source.size() == text.size()) return true;
    return false;
}

// A parse interns the names its tokens carry: the lean scan finds the same at a small part of a
// tokenize's cost. The few names a parse makes besides (private names rewritten, dotted imports,
// f-string fields) stay each interpreter's own, mapped when a copy is made.
std::vector<std::string> library_source_names() {
    value::Heap* const saved = value::current_heap();
    value::set_current_heap(nullptr);
    SymbolTable symbols;
    for (std::string_view source : listed()) parser::intern_names(source, symbols);
    value::set_current_heap(saved);
    std::vector<std::string> names;
    names.reserve(symbols.size() - symbols.base_size());
    for (std::uint32_t id = symbols.base_size(); id < symbols.size(); ++id)
        names.emplace_back(symbols.text(Symbol{id}));
    return names;
}

} // namespace quorvane::eval::modules::library
