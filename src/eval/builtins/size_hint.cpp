/*
 * Asks a user iterable for its size and drops the number, so that what remains is the effects and
 * errors of the user's own methods. The length is tried first and the hint second, and hinted_size
 * turns the hint's answer into a checked size.
 */
#include "eval/builtins/size_hint.hpp"

#include "eval/classes/class_lookup.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::builtins {

Result<void> read_size_hint(const Value& iterable) {
    if (protocol::value_dunder(iterable, value::DUNDER_LEN)) {
        Result<std::int64_t> length = protocol::user_len(iterable);
        if (length) return {};
        if (!protocol::is_raised(length.error(), Exc::TypeError))
            return std::unexpected(std::move(length).error());
    }
    const Value* hint = classes::find_special(iterable, SYM___length_hint__);
    if (!hint) return {};
    const Value hinted = QV_TRY(classes::call_special(iterable, *hint, SYM___length_hint__, {}));
    // NotImplemented means there is no hint. It must be caught before hinted_size, which would
    // raise TypeError for it.
    if (hinted.is(Kind::NotImplemented)) return {};
    QV_TRY(hinted_size(hinted));
    return {};
}

Result<std::int64_t> hinted_size(const Value& hinted) {
    // Tested before the integer check below, which would report a BigInt as no integer. A negative
    // BigInt raises OverflowError too, since the sign is looked at last.
    if (hinted.is(Kind::BigInt))
        return value::raise_error(Exc::OverflowError,
                                  "Python int too large to convert to C ssize_t");
    if (!hinted.is(Kind::Int) && !hinted.is(Kind::Bool))
        return value::raise_error(Exc::TypeError, fill("__length_hint__ must be an integer, not {}",
                                                       value::type_name(hinted)));
    const std::int64_t n = hinted.is(Kind::Bool) ? hinted.bool_value() : hinted.int_value();
    if (n < 0) return value::raise_error(Exc::ValueError, "__length_hint__() should return >= 0");
    return n;
}

} // namespace quorvane::eval::builtins
