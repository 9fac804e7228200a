// The parts of raise, assert, def and displays that the tree-walker and the compiled form
// share: what runs once the expressions have their values.
#pragma once

#include <span>
#include <vector>

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct FunctionDef;
}

namespace quorvane::value {
struct DictBody;
struct SetBody;
} // namespace quorvane::value

namespace quorvane::eval {

// A bare `raise`: the exception being handled, raised again.
EvalError reraise(const state::InterpreterState& s);
// The exception `raise raised` raises: an exception itself or a new instance of an exception
// class; TypeError for anything else.
Result<Value> exception_to_raise(const Value& raised);
// `raise exception from cause`: the cause, None or an exception, made the exception's.
Result<void> set_cause(Value& exception, Value cause);
// The AssertionError of a failed assert, with `message` when the statement gives one.
EvalError assertion_failure(const Value* message);
// The storage of the name a def binds; SecurityError when the name is refused or names a tool.
Result<NameRef> definition_ref(Frame& f, const ast::FunctionDef* d);
// Makes the function of `d`, applies the decorators' values (in the order written) bottom up
// and binds it to `ref`; a decorator's failure reports its line.
Result<void> bind_function(Frame& f, const ast::FunctionDef* d, NameRef ref,
                           std::span<const Value> decorators);

// The items of `v`, the value after a `*` in a display, appended to `out`. List and tuple
// displays (`name_star`) name a value whose type has neither __iter__ nor __getitem__; set
// displays, and types whose own __iter__ failed, keep the error they got.
Result<void> unpack_starred(std::vector<Value>& out, const Value& v, bool name_star);
// The items of `v`, the value after a `*` in a set display, added to `set` as CPython's update
// adds them: a set or dict merged with its layout (an empty set takes a copy of a set's table),
// any other iterable item by item.
Result<void> update_set_display(value::SetBody& set, const Value& v);
// Into `set`, the elements evaluated before its first `*` (`leading`), once they all are, as
// CPython builds the set of them before it unpacks.
Result<void> add_leading(value::SetBody& set, std::vector<Value>& leading);

// The entries of `m`, the value after a `**` in a dict display, inserted into `body`;
// TypeError when it is no mapping.
Result<void> merge_mapping(value::DictBody& body, Value m);
// The keys and values evaluated since the last `**` entry (key, value, key, ...), inserted
// into `body` in order; `pending` is left empty.
Result<void> insert_pending(value::DictBody& body, std::vector<Value>& pending);

} // namespace quorvane::eval
