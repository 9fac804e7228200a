// List, set and dict comprehensions: each runs in a frame of its own (the scope analysis
// gives it slots, cells and free variables), its first iterable evaluated in the enclosing
// frame, as in Python 3.
#pragma once

#include "error.hpp"
#include "eval/frame.hpp"

namespace quorvane::ast {
struct ListComp;
struct SetComp;
struct DictComp;
} // namespace quorvane::ast

namespace quorvane::eval {

Result<Value> eval_list_comp(Frame& f, const ast::ListComp* c);
Result<Value> eval_set_comp(Frame& f, const ast::SetComp* c);
Result<Value> eval_dict_comp(Frame& f, const ast::DictComp* c);

} // namespace quorvane::eval
