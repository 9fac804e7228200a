// A copy of an analysed module for another symbol table: a library source is parsed and
// analysed once per process, and each interpreter runs a copy of its own, whose nodes keep that
// interpreter's caches and compiled forms. The codes, read-only, are shared where the ids stay.
#pragma once

#include <expected>
#include <memory>

#include "eval/code.hpp"

namespace quorvane::ast {
struct FunctionDef;
struct Tree;
} // namespace quorvane::ast

namespace quorvane::eval::modules::library {

// `from`, analysed against `from_symbols`, as if it had been analysed against `to`: fresh
// nodes but for those no run writes, every identifier interned in `to`, and `from`'s codes or,
// where `from_symbols` has names of its own past the shared table, copies of them. Texts and other
// read-only parts stay shared with `from`, which must outlive the copy, and so does `to`. Both
// tables must extend the same shared table. Fails where the analysis would have failed on the
// memory limit. The bodies of def statements stay `from`'s until own_body copies them: most
// functions of a library are never called.
std::expected<std::shared_ptr<Module>, error::InterpreterError>
copy_module(const Module& from, const SymbolTable& from_symbols, SymbolTable& to);

// Marks the nodes of `tree`, analysed against `symbols`, that no run writes and whose names are
// all the shared table's: the literals folded, names, and the displays, operations and simple
// statements made of them alone, and the parameters without annotations of names of the shared
// table whose defaults are such. A copy keeps them, so they must stay unwritten for good.
void mark_unwritten(const ast::Tree& tree, const SymbolTable& symbols);

// Makes the body of `def`, a node of `tree`, the tree's own before it runs or is compiled:
// nothing to do but for a body a library copy still borrows. False when the stack to copy it
// was refused: the body stays borrowed, to be neither run nor compiled this time.
bool own_body(const ast::Tree& tree, const ast::FunctionDef* def);

} // namespace quorvane::eval::modules::library
