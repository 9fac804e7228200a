// What the evaluator decides once about a call node from its syntax alone (`ast::Call::shape`):
// whether the callee is a bare name, `super()` or `__import__`, and whether its arguments can be
// built in place.
#pragma once

#include <cstdint>

namespace quorvane {
class SymbolTable;
}

namespace quorvane::ast {
struct Call;
}

namespace quorvane::eval {

enum CallShape : std::uint8_t {
    SHAPE_KNOWN = 1,
    // The callee is a bare name, which may name one of the run's tools.
    SHAPE_NAMED = 2,
    // `super()` with no arguments, when the name is not rebound: it needs the calling frame.
    SHAPE_SUPER = 4,
    // `__import__(...)`.
    SHAPE_IMPORT = 8,
    // At most six positional arguments, none starred: they are built in place.
    SHAPE_SMALL = 16,
};

// The shape of `c`, whose names are interned in `symbols`.
std::uint8_t call_shape_of(const ast::Call* c, const SymbolTable& symbols);

} // namespace quorvane::eval
