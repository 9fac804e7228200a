// `target += text` on a str that only the target's storage refers to appends where the str is,
// as CPython appends to a str that only the variable being assigned refers to: building text
// by repeated `+=` (or `t = t + x`) is linear, not quadratic.
#pragma once

#include "objects/error.hpp"
#include "objects/str_object.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

struct Frame;

// `*place += text`, where `current` is the value read from `place` before the right side ran:
// a str that only the storage and `current` hold grows in place or takes a larger block that
// the storage then holds. False, changing nothing, when the operator is to make the result
// (another kind, a rebound or shared str, an empty text).
inline Result<bool> append_in_place(Value* place, const Value& current, const Value& text) {
    if (!place || !current.is(Kind::String) || !place->is(Kind::String) ||
        place->object() != current.object())
        return false;
    return value::append_to_held_str(*place, text, 2);
}

// Whether `a` is `name = name + x` on a local slot or a module variable (no protected name), whose
// value may append to the name's str where it is.
bool appends_to_target(const ast::Assign* a);
// The value `name + x` of such a statement in the tree-walker: charged and failing as eval_expr
// evaluates it, but a str that only the name holds is appended to where it is.
Result<Value> eval_append_value(Frame& f, const ast::BinOp* b);

} // namespace quorvane::eval
