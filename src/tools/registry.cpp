/*
 * Stores tool definitions in a hash map by name; insertion screens the name first, while lookup
 * and merging work on the entries directly.
 */
#include "tools/registry.hpp"

#include "security/validator.hpp"
#include "text/fill.hpp"

namespace quorvane::tools {

std::optional<std::string> Tools::check_name(std::string_view name) {
    if (security::is_name_allowed(name)) return std::nullopt;
    return fill("tool name '{}' is a dangerous builtin and cannot be registered", name);
}

std::optional<std::string> Tools::try_insert(std::string_view name, ToolDefinition definition) {
    if (auto refusal = check_name(name)) return refusal;
    auto found = entries_.find(name);
    if (found != entries_.end()) {
        found->second = std::move(definition);
    } else {
        entries_.emplace(std::string(name), std::move(definition));
    }
    return std::nullopt;
}

Tools Tools::merged_with(const Tools& other) const {
    Tools merged = *this;
    for (const auto& [name, definition] : other.entries_) merged.entries_[name] = definition;
    return merged;
}

// The pointer leads into the map: it stays valid when other names are inserted, but not beyond the
// registry, and a replacement under the same name changes the definition it shows.
const ToolDefinition* Tools::get(std::string_view name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

} // namespace quorvane::tools
