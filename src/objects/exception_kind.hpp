// The builtin exception classes as an enumeration, generated from exception_kinds.def, with
// their names and CPython's hierarchy. Code raises builtin exceptions by kind
// (`raise_error(Exc::TypeError, ...)`), and `except` clauses match builtin classes with one
// lookup in a precomputed ancestor table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "objects/value.hpp"

namespace quorvane {

enum class Exc : std::uint16_t {
#define EXC(id, name, base, second, third) id,
#include "objects/exception_kinds.def"
#undef EXC
    NoBase,
};

inline constexpr std::uint16_t EXC_COUNT = static_cast<std::uint16_t>(Exc::NoBase);

namespace detail {

struct ExcInfo {
    std::string_view name;
    Exc bases[3];
};

inline constexpr ExcInfo EXC_INFO[] = {
#define EXC(id, name, base, second, third) {name, {Exc::base, Exc::second, Exc::third}},
#include "objects/exception_kinds.def"
#undef EXC
};

// Bit `a` of row `k` is set when class `k` is class `a` or derives from it. The table lists
// parents before children, so one pass in order fills every row.
using ExcSet = std::array<std::uint64_t, (EXC_COUNT + 63) / 64>;

constexpr std::array<ExcSet, EXC_COUNT> build_ancestors() {
    std::array<ExcSet, EXC_COUNT> rows{};
    for (std::uint16_t k = 0; k < EXC_COUNT; ++k) {
        rows[k][k / 64] |= std::uint64_t{1} << (k % 64);
        for (Exc base : EXC_INFO[k].bases) {
            if (base == Exc::NoBase) continue;
            const auto b = static_cast<std::uint16_t>(base);
            for (std::size_t w = 0; w < rows[k].size(); ++w) rows[k][w] |= rows[b][w];
        }
    }
    return rows;
}

inline constexpr std::array<ExcSet, EXC_COUNT> EXC_ANCESTORS = build_ancestors();

} // namespace detail

// The class's name as CPython prints it in `<class '...'>` ("ValueError", "decimal.Inexact").
constexpr std::string_view exc_name(Exc kind) {
    return detail::EXC_INFO[static_cast<std::uint16_t>(kind)].name;
}

// The first base (what `__base__` names); NoBase for BaseException.
constexpr Exc exc_base(Exc kind) {
    return detail::EXC_INFO[static_cast<std::uint16_t>(kind)].bases[0];
}

// True when `kind` is `ancestor` or derives from it.
constexpr bool exc_derives(Exc kind, Exc ancestor) {
    const auto a = static_cast<std::uint16_t>(ancestor);
    return (detail::EXC_ANCESTORS[static_cast<std::uint16_t>(kind)][a / 64] >> (a % 64)) & 1;
}

// The kind of a builtin class by its name.
std::optional<Exc> find_exc(std::string_view name);

// The `ExceptionType` value of a builtin class: its name, with the kind kept in the payload.
inline Value exc_type_value(Exc kind) {
    return Value::static_name(Kind::ExceptionType, exc_name(kind),
                              static_cast<std::uint16_t>(static_cast<std::uint16_t>(kind) + 1));
}

// The builtin class whose `method` an exception of `kind` runs, which CPython's descriptor
// errors name: its own __init__ (ExceptionGroup's is BaseExceptionGroup's), the nearest class
// with a __str__ or __reduce__ of its own, else BaseException.
Exc exc_method_owner(Exc kind, std::string_view method);

// The kind of an `ExceptionType` value; nothing for a name outside the table.
inline std::optional<Exc> exc_of(const Value& type) {
    if (type.aux16() != 0) return static_cast<Exc>(type.aux16() - 1);
    return find_exc(name_text(type));
}

} // namespace quorvane
