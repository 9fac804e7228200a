// The import statements, the __import__ builtin, and the receivers of attribute reads that
// name a blocked variable (`sys.maxsize` after `import sys`).
#pragma once

#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval {

Result<void> eval_import(Frame& f, const ast::Import* s);
Result<void> eval_import_from(Frame& f, const ast::ImportFrom* s);

// __import__(name, globals, locals, fromlist, level): the module of an allowed plain name.
Result<Value> import_builtin(const Args& args);

// The receiver of an attribute read: a blocked name reads the variable an import bound (the
// refusal when there is none); every other expression is evaluated as usual.
Result<Value> eval_receiver(Frame& f, const ast::Expr* e);

} // namespace quorvane::eval
