// The special methods of operators and builtins that a user class's MRO defines, one slot per
// method, filled as each is first asked for and emptied when the class's version changes (see
// eval/protocol_table).
#pragma once

#include <cstdint>

namespace quorvane::value {

class Value;

// The slots, by group: the binary operators in ast::Operator's order, forward, reflected and
// in place; the rich comparisons in types::CompareOp's order; then the rest.
enum Dunder : std::uint8_t {
    DUNDER_BINARY = 0,
    DUNDER_REFLECTED = 13,
    DUNDER_INPLACE = 26,
    DUNDER_COMPARE = 39,
    DUNDER_NEG = 45,
    DUNDER_POS,
    DUNDER_INVERT,
    DUNDER_BOOL,
    DUNDER_LEN,
    DUNDER_GETITEM,
    DUNDER_SETITEM,
    DUNDER_DELITEM,
    DUNDER_CONTAINS,
    DUNDER_ITER,
    DUNDER_NEXT,
    DUNDER_REPR,
    DUNDER_STR,
    DUNDER_FORMAT,
    DUNDER_INDEX,
    DUNDER_DIVMOD,
    DUNDER_RDIVMOD,
    // Not a method: the __hash__ that hashing finds, or UNHASHABLE (see eval/protocol's
    // hash_method).
    DUNDER_HASH,
    DUNDER_COUNT
};
static_assert(DUNDER_COUNT <= 64, "the known slots are one 64-bit mask");

struct DunderTable {
    std::uint64_t version = 0; // the class version the slots were found under
    std::uint64_t known = 0;   // bit d: `entry[d]` has been looked up under `version`
    // The namespace entry of the first class of the MRO defining the method, or null.
    const Value* entry[DUNDER_COUNT];
};

} // namespace quorvane::value
