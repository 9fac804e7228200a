/*
 * Picks the key for the second try of a failed set lookup: a set, or the set body held by an
 * instance, is copied to a frozenset when the failure was a TypeError.
 */
#include "eval/builtins/set_lookup.hpp"

#include "eval/classes/builtin_bases.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/set_body.hpp"

namespace quorvane::eval::builtins {

Result<std::optional<Value>> frozen_key(const Value& x, const EvalError& failure) {
    const Value* set = x.is(Kind::Instance) ? classes::builtin_body(x) : &x;
    if (!set || !set->is(Kind::Set) || !protocol::is_type_error(failure)) return std::nullopt;
    return value::set_copy(*value::set_body(*set), Kind::Frozenset);
}

} // namespace quorvane::eval::builtins
