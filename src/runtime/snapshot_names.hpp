// The snapshot's names of the small enumerations that qualify a value, in enumeration order.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace quorvane::snapshot {

inline constexpr std::array<std::string_view, 6> ENUM_KIND_NAMES = {"Plain", "Int",     "Str",
                                                                    "Flag",  "IntFlag", "Float"};
inline constexpr std::array<std::string_view, 8> DECIMAL_KIND_NAMES = {
    "Normal", "NegZero", "PosInf", "NegInf", "Nan", "NegNan", "SNan", "NegSNan"};
inline constexpr std::array<std::string_view, 3> DICT_VIEW_KIND_NAMES = {"Keys", "Values", "Items"};
inline constexpr std::array<std::string_view, 38> LAZY_KIND_NAMES = {
    "Generator",
    "Map",
    "Filter",
    "Zip",
    "Enumerate",
    "Chain",
    "Islice",
    "Groupby",
    "Accumulate",
    "Combinations",
    "CombinationsWithReplacement",
    "Permutations",
    "Product",
    "Starmap",
    "Takewhile",
    "Dropwhile",
    "Filterfalse",
    "Compress",
    "Pairwise",
    "Tee",
    "ZipLongest",
    "Batched",
    "TupleIterator",
    "StrAsciiIterator",
    "StrIterator",
    "SetIterator",
    "DictKeyIterator",
    "DictValueIterator",
    "DictItemIterator",
    "RangeIterator",
    "BytesIterator",
    "ListReverseIterator",
    "DictReverseKeyIterator",
    "DictReverseValueIterator",
    "DictReverseItemIterator",
    "Reversed",
    "CallableIterator",
    "UnpackIterator",
};

// The builtin iterators: the five of itertools and the list and bytearray walks first, then
// this system's other iterator objects.
inline constexpr std::array<std::string_view, 30> BUILTIN_ITER_NAMES = {
    "Count",
    "Cycle",
    "Repeat",
    "ListIterator",
    "BytearrayIterator",
    "TupleIterator",
    "StrAsciiIterator",
    "StrIterator",
    "BytesIterator",
    "RangeIterator",
    "SetIterator",
    "DictKeyIterator",
    "DictValueIterator",
    "DictItemIterator",
    "DequeIterator",
    "ArrayIterator",
    "MemoryIterator",
    "OdictIterator",
    "SeqIterator",
    "ListReverseIterator",
    "Reversed",
    "DictReverseKeyIterator",
    "DictReverseValueIterator",
    "DictReverseItemIterator",
    "DequeReverseIterator",
    "Map",
    "Filter",
    "Zip",
    "Enumerate",
    "CallableIterator",
};

// The flags of a pattern compiled without any: re.UNICODE alone.
inline constexpr std::uint32_t DEFAULT_RE_FLAGS = 32;

// The position of `name` in `names`, or none.
inline std::optional<std::size_t> name_index(std::span<const std::string_view> names,
                                             std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

} // namespace quorvane::snapshot
