/*
 * Finds builtin exception kinds by name with a binary search over a compile-time index, and picks
 * the class that errors name as a method's owner by testing a kind's ancestors against short
 * lists.
 */
#include "objects/exception_kind.hpp"

#include <algorithm>
#include <span>

namespace quorvane {

namespace {

// The kinds in the order of their names, for a binary search: made at compile time, so every
// interpreter's thread reads the same immutable table.
constexpr std::array<Exc, EXC_COUNT> build_by_name() {
    std::array<Exc, EXC_COUNT> order{};
    for (std::uint16_t i = 0; i < EXC_COUNT; ++i) order[i] = static_cast<Exc>(i);
    // Sorts kinds, not names, so EXC_INFO keeps its parents-before-children order, which
    // build_ancestors depends on.
    std::sort(order.begin(), order.end(), [](Exc a, Exc b) {
        return detail::EXC_INFO[static_cast<std::uint16_t>(a)].name <
               detail::EXC_INFO[static_cast<std::uint16_t>(b)].name;
    });
    return order;
}

constexpr std::array<Exc, EXC_COUNT> BY_NAME = build_by_name();

} // namespace

std::optional<Exc> find_exc(std::string_view name) {
    // Must compare names just as build_by_name sorts them, or the search misses kinds.
    const auto it = std::lower_bound(BY_NAME.begin(), BY_NAME.end(), name, [](Exc k, auto n) {
        return detail::EXC_INFO[static_cast<std::uint16_t>(k)].name < n;
    });
    // lower_bound stops at the first name not less than the one sought, so an absent name lands on
    // a greater neighbour or the end.
    if (it != BY_NAME.end() && detail::EXC_INFO[static_cast<std::uint16_t>(*it)].name == name)
        return *it;
    return std::nullopt;
}

namespace {

constexpr Exc STR_OWNERS[] = {Exc::AttributeError,     Exc::BaseExceptionGroup,
                              Exc::ImportError,        Exc::KeyError,
                              Exc::NameError,          Exc::OSError,
                              Exc::SyntaxError,        Exc::UnicodeDecodeError,
                              Exc::UnicodeEncodeError, Exc::UnicodeTranslateError};
constexpr Exc REDUCE_OWNERS[] = {Exc::ImportError, Exc::OSError};

} // namespace

Exc exc_method_owner(Exc kind, std::string_view method) {
    if (method == "__init__") return kind == Exc::ExceptionGroup ? Exc::BaseExceptionGroup : kind;
    std::span<const Exc> owners;
    if (method == "__str__") owners = STR_OWNERS;
    if (method == "__reduce__") owners = REDUCE_OWNERS;
    // The first match wins, so an owner deriving from another listed one must precede it.
    // FileNotFoundError's __reduce__ gives OSError; other methods leave the span empty and fall
    // through to BaseException.
    for (Exc owner : owners) {
        if (exc_derives(kind, owner)) return owner;
    }
    return Exc::BaseException;
}

} // namespace quorvane
