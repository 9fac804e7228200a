#include "runtime/symbol.hpp"

namespace quorvane {

SymbolTable::SymbolTable() {
    static constexpr std::string_view PREDEFINED[] = {
#define QV_SYMBOL(name) #name,
#include "runtime/symbols.def"
#undef QV_SYMBOL
    };
    texts_.reserve(256);
    for (std::string_view text : PREDEFINED) intern(text);
}

Symbol SymbolTable::intern(std::string_view text) {
    if (auto it = ids_.find(text); it != ids_.end()) return Symbol{it->second};
    const std::string& stored = storage_.emplace_back(text);
    auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(stored);
    ids_.emplace(stored, id);
    return Symbol{id};
}

bool SymbolTable::find(std::string_view text, Symbol& out) const {
    auto it = ids_.find(text);
    if (it == ids_.end()) return false;
    out = Symbol{it->second};
    return true;
}

} // namespace quorvane
