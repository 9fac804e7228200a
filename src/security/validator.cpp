#include "security/validator.hpp"

#include <algorithm>
#include <array>

#include "text/fill.hpp"

namespace quorvane::security {

namespace {

// Each list is sorted by length (see BlockList).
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

// The longest entry a block list may have.
constexpr std::size_t LONGEST = 15;

// A list sorted by length, and where the entries of each length start: a name is compared
// with the entries of its own length only, and with most of those only in its middle byte (the
// attributes all start and end with "__").
template <std::size_t N>
class BlockList {
public:
    constexpr explicit BlockList(const std::array<std::string_view, N>& list) : list_(list) {
        std::size_t i = 0;
        for (std::size_t length = 0; length < LONGEST + 2; ++length) {
            while (i < N && list_[i].size() < length) ++i;
            starts_[length] = static_cast<std::uint8_t>(i);
        }
    }

    bool holds(std::string_view name) const {
        if (name.size() > LONGEST) return false;
        const std::size_t middle = name.size() / 2;
        for (std::size_t i = starts_[name.size()]; i < starts_[name.size() + 1]; ++i)
            if (list_[i][middle] == name[middle] && list_[i] == name) return true;
        return false;
    }

private:
    std::array<std::string_view, N> list_;
    std::array<std::uint8_t, LONGEST + 2> starts_{};
};

constexpr BlockList NAMES{BLOCKED_NAMES};
constexpr BlockList ATTRIBUTES{BLOCKED_ATTRIBUTES};
// An entry out of order would be skipped when the starts are found: its name would pass.
constexpr auto BY_LENGTH = [](std::string_view a, std::string_view b) {
    return a.size() < b.size();
};
static_assert(std::is_sorted(BLOCKED_NAMES.begin(), BLOCKED_NAMES.end(), BY_LENGTH) &&
                  std::is_sorted(BLOCKED_ATTRIBUTES.begin(), BLOCKED_ATTRIBUTES.end(), BY_LENGTH),
              "each block list is sorted by length");
static_assert(BLOCKED_NAMES.back().size() <= LONGEST && BLOCKED_ATTRIBUTES.back().size() <= LONGEST,
              "a block list's entries fit its table of lengths");

} // namespace

bool is_name_allowed(std::string_view name) {
    return !NAMES.holds(name);
}

bool is_attribute_allowed(std::string_view name) {
    // Every refused attribute is a dunder name: most names are accepted on their first byte.
    if (name.size() < 2 || name[0] != '_' || name[1] != '_') return true;
    return !ATTRIBUTES.holds(name);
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
