#include "security/validator.hpp"

#include <array>

#include "text/fill.hpp"

namespace quorvane::security {

namespace {

// Each list is sorted by length so a name of a length with no entry is accepted at once.
constexpr std::array<std::string_view, 13> BLOCKED_NAMES = {
    "os",     "dir",    "sys",     "eval",    "exec",       "open",       "file",
    "locals", "shutil", "compile", "globals", "__import__", "subprocess",
};

constexpr std::array<std::string_view, 11> BLOCKED_ATTRIBUTES = {
    "__mro__",    "__code__",    "__dict__",    "__spec__",     "__class__",      "__bases__",
    "__loader__", "__globals__", "__closure__", "__builtins__", "__subclasses__",
};
static_assert(
    [] {
        for (std::string_view name : BLOCKED_ATTRIBUTES) {
            if (!name.starts_with("__")) return false;
        }
        return true;
    }(),
    "is_attribute_allowed accepts names without a leading '__' at once");

template <std::size_t N>
bool is_listed(const std::array<std::string_view, N>& list, std::string_view name) {
    if (name.size() < list.front().size() || name.size() > list.back().size()) return false;
    for (std::string_view entry : list) {
        if (entry.size() > name.size()) break;
        if (entry == name) return true;
    }
    return false;
}

} // namespace

bool is_name_allowed(std::string_view name) {
    return !is_listed(BLOCKED_NAMES, name);
}

bool is_attribute_allowed(std::string_view name) {
    // Every refused attribute is a dunder name: most names are accepted on their first byte.
    if (name.size() < 2 || name[0] != '_' || name[1] != '_') return true;
    return !is_listed(BLOCKED_ATTRIBUTES, name);
}

std::string name_refusal(NameContext context, std::string_view name) {
    switch (context) {
    case NameContext::Access: return fill("access to '{}' is not allowed", name);
    case NameContext::FunctionName:
        return fill("function name '{}' is a dangerous builtin and not allowed", name);
    case NameContext::Assignment: break;
    }
    return fill("cannot assign to dangerous name '{}'", name);
}

std::string attribute_refusal(std::string_view name) {
    return fill("access to '{}' is not permitted for security reasons", name);
}

} // namespace quorvane::security
