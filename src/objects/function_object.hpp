// A def function or lambda and the cells it shares with the functions defined in it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/block_cache.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::ast {
struct Tree;
struct Stmt;
struct Expr;
} // namespace quorvane::ast

namespace quorvane::state {
class Variables;
} // namespace quorvane::state

namespace quorvane::value {

// Defined by the code that analyses function bodies (slots of locals, cells, ...); shared by
// every function object made from one definition.
struct FunctionCode;

// A closure cell: a variable shared between a function and the functions defined in it.
struct CellObject : Object {
    Value value;
    bool bound = false;
    CellObject() : Object(ObjType::Cell) {}
};

// A function's closure cells, in a block of the thread's cache: most library functions keep a
// few, and they are made and dropped with their functions.
using Closure = std::vector<Ref<CellObject>, BlockAllocator<Ref<CellObject>>>;

struct InstanceObject;

// What a method in C++ standing for a library class's function did: gave its result (an
// iterator's item), ended (an iterator's StopIteration), or declined, before doing anything, an
// instance whose state is not of the shape it expects.
enum class NativeOutcome : std::uint8_t { Done, End, Decline };
using NativeMethod = Result<NativeOutcome> (*)(const Value& self, std::span<const Value> args,
                                               Value& out);

// A function's __qualname__: the text its code keeps, borrowed (a library source's codes keep
// theirs, made once per process, and the function keeps its code alive), until the function is
// given a text of its own.
class QualName {
public:
    void borrow(const std::string& text) {
        borrowed_ = &text;
        own_.clear();
    }
    void assign(std::string_view text) {
        own_.assign(text);
        borrowed_ = nullptr;
    }
    QualName& operator=(std::string text) {
        own_ = std::move(text);
        borrowed_ = nullptr;
        return *this;
    }
    std::string_view view() const { return borrowed_ ? *borrowed_ : own_; }
    // The code's text while the name is borrowed, else null.
    const std::string* borrowed() const { return borrowed_; }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }

private:
    const std::string* borrowed_ = nullptr;
    std::string own_;
};

// A function made by a def statement or a lambda expression (kinds `Function`, `Lambda`).
// What every call reads comes first, next to the header.
struct FunctionObject : Object {
    // The definition: a def statement or a lambda expression of `tree`, which it keeps alive.
    const ast::Stmt* def = nullptr;
    const ast::Expr* lambda = nullptr;
    // Its code, held by the module whose tree `tree` keeps alive.
    const FunctionCode* code = nullptr;
    // The compiled body, once a call compiled it: a def function's statements or a lambda's
    // expression (the definition's own record, kept here too so a call finds it without
    // reading the syntax tree).
    const void* compiled_body = nullptr;
    std::shared_ptr<const ast::Tree> tree;
    // The module namespace the function reads its globals in: null for the script's variables,
    // else a library module's own (owned by the state).
    state::Variables* globals = nullptr;
    bool is_generator = false;
    bool is_async = false;
    // The most positional arguments a call may evaluate straight into the first slots (see
    // eval/functions/call_frame.hpp), set with `code`, `is_generator` and `is_async`; -1 when
    // no call may.
    std::int32_t in_place_arity = -1;
    Symbol name;                 // "<lambda>" for lambdas
    std::vector<Value> defaults; // positional defaults, for the last parameters
    Value kw_defaults;           // keyword-only defaults by name: a Dict, or None
    Closure closure;
    QualName qualname;
    std::string module = "__main__";
    // The text of the definition a restored function was given, for the state snapshot; a
    // function made here reads its own from its tree (eval::definition_text).
    std::string source;
    Value doc;                // __doc__
    Value annotations;        // __annotations__: a Dict, or None until asked for
    AttrMap attrs;            // attributes assigned to the function (its __dict__)
    Value vars;               // the vars() dict, once asked for (see objects/vars_dict.hpp)
    std::uint64_t serial = 0; // unique for the life of the interpreter (lambda and body keys)
    // The method that stands for this function on the instances of the class whose version is
    // `native_version` (a library class left as it was made); a declined call runs the
    // function instead (eval/native_methods).
    NativeMethod native = nullptr;
    std::uint64_t native_version = 0;

    FunctionObject() : Object(ObjType::Function) {}
    ~FunctionObject();
};

// Each maker charges the memory account first: a function its record (the text of its
// definition is charged as it is copied in), a cell its block and the inline size of its value.
Result<Value> make_function(Kind kind = Kind::Function); // an empty record to fill
Result<Ref<CellObject>> make_cell(Value v = Value(), bool bound = false);

// Binds or unbinds an attribute assigned to a function, as its __dict__ holds them (functools's
// __wrapped__ among them): the name and the value's inline size are charged, and the change
// reaches the vars() dict. False when there was no such attribute to remove.
Result<void> function_set_attr(FunctionObject& fn, Symbol name, Value v);
Result<bool> function_remove_attr(FunctionObject& fn, Symbol name);
// vars(fn): the dict of the function's attributes, the same one at each call.
Result<Value> function_vars(FunctionObject& fn);
// What a change of a function's vars() dict does to its attributes: the str `key` bound to
// `*v`, or unbound when `v` is null; other keys name no attribute.
Result<void> function_vars_changed(FunctionObject& fn, const Value& key, const Value* v);

} // namespace quorvane::value
