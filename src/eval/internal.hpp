// The evaluator's steps shared between its files.
#pragma once

#include <vector>

#include "eval/args.hpp"
#include "eval/eval.hpp"

namespace quorvane::eval {

// Items, attributes and slices of builtin values (fast paths, then the builtin semantics).
Result<Value> get_item(const Value& container, const Value& key);
Result<void> set_item(const Value& container, const Value& key, Value v);
Result<void> delete_item(const Value& container, const Value& key);
Result<Value> get_attribute(const Value& object, Symbol name);
Result<void> set_attribute(const Value& object, Symbol name, Value v);
Result<void> delete_attribute(const Value& object, Symbol name);

// Binds `v` to an assignment target (names, attributes, subscripts, unpacking).
Result<void> assign_target(Frame& f, const ast::Expr* target, Value v);
Result<void> delete_target(Frame& f, const ast::Expr* target);
// `target: annotation [= value]`.
Result<void> eval_ann_assign(Frame& f, const ast::AnnAssign* a);

// A Slice node as a slice value.
Result<Value> eval_slice(Frame& f, const ast::Slice* s);
Result<Value> eval_call(Frame& f, const ast::Call* c);
Result<Value> eval_joined_str(Frame& f, const ast::JoinedStr* j);
Result<Value> eval_formatted_value(Frame& f, const ast::FormattedValue* v);

// def and lambda: a function object for the definition, its defaults evaluated now.
Result<Value> make_function(Frame& f, const void* scope, const ast::Arguments* args, Symbol name,
                            const ast::Stmt* def, const ast::Expr* lambda);

// Classes: the class statement, instantiation, and members read and written through
// instances, classes and super() objects.
Result<void> eval_class_def(Frame& f, const ast::ClassDef* d);
Result<Value> instantiate(const Value& cls, Args args);
Result<Value> instance_get_attribute(const Value& object, Symbol name);
Result<Value> class_get_attribute(const Value& cls, Symbol name);
Result<void> class_set_attribute(const Value& cls, Symbol name, Value v);
Result<void> class_delete_attribute(const Value& cls, Symbol name);
// super() without arguments in a method: the running function's class and first argument.
Result<Value> eval_super(Frame& f);
Result<Value> super_get_attribute(const Value& sup, Symbol name);
// object.__init__ (and BaseException.__init__, which sets the args), reached through super().
Result<Value> object_init(const Value& receiver, Args args);
// The value model's hooks for the text of user-class values (__repr__, __str__).
void install_class_hooks(state::InterpreterState& s);

// The value of a literal.
Result<Value> constant_value(const ast::Constant* c);

} // namespace quorvane::eval
