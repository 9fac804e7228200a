// Interned identifiers. The parser interns every identifier once, so name lookups at run time
// compare and index small integers instead of hashing text.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane {

struct Symbol {
    std::uint32_t id = 0;
    friend bool operator==(Symbol, Symbol) = default;
};

// Symbols every table knows, at fixed ids, so code can name them as constants (`SYM___init__`).
namespace sym {
enum : std::uint32_t {
#define QV_SYMBOL(name) name##_id,
#include "runtime/symbols.def"
#undef QV_SYMBOL
    PREDEFINED_COUNT
};
} // namespace sym

#define QV_SYMBOL(name) inline constexpr Symbol SYM_##name{sym::name##_id};
#include "runtime/symbols.def"
#undef QV_SYMBOL

// One table per interpreter: identifiers from untrusted source live as long as the interpreter
// that parsed them, not as long as the process.
class SymbolTable {
public:
    SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    Symbol intern(std::string_view text);
    // The symbol of `text` when it was interned before.
    bool find(std::string_view text, Symbol& out) const;
    std::string_view text(Symbol s) const { return texts_[s.id]; }
    std::size_t size() const { return texts_.size(); }

private:
    std::deque<std::string> storage_;
    std::vector<std::string_view> texts_;
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

} // namespace quorvane

template <>
struct std::hash<quorvane::Symbol> {
    std::size_t operator()(quorvane::Symbol s) const noexcept { return s.id; }
};
