// A copy of an analysed module for another symbol table: a library source is parsed and
// analysed once per process, and each interpreter runs a copy of its own, whose nodes and codes
// keep that interpreter's caches and compiled forms.
#pragma once

#include <expected>
#include <memory>

#include "eval/code.hpp"

namespace quorvane::eval {

// `from`, analysed against `from_symbols`, as if it had been analysed against `to`: fresh
// nodes and codes, every identifier interned in `to`. Texts and other read-only parts stay
// shared with `from`, which must outlive the copy. Both tables must extend the same shared
// table. Fails where the analysis would have failed on the memory limit.
std::expected<std::shared_ptr<Module>, error::InterpreterError>
copy_module(const Module& from, const SymbolTable& from_symbols, SymbolTable& to);

} // namespace quorvane::eval
