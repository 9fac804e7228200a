// The symbols every table knows, at fixed ids, so code can name them as constants
// (`SYM___init__`). Only the files that name one include this header: adding a symbol to
// symbols.def rebuilds them alone.
#pragma once

#include <cstdint>

#include "runtime/symbol.hpp"

namespace quorvane {

namespace sym {
enum : std::uint32_t {
#define QV_SYMBOL(name) name##_id,
#define QV_SYMBOL_TEXT(name, text) name##_id,
#include "runtime/symbols.def"
#undef QV_SYMBOL_TEXT
#undef QV_SYMBOL
    PREDEFINED_COUNT
};
} // namespace sym

#define QV_SYMBOL(name) inline constexpr Symbol SYM_##name{sym::name##_id};
#define QV_SYMBOL_TEXT(name, text) QV_SYMBOL(name)
#include "runtime/symbols.def"
#undef QV_SYMBOL_TEXT
#undef QV_SYMBOL

} // namespace quorvane
