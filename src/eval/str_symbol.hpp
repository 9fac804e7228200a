// The symbol a str names, as a keyword after `**` or an attribute name given as a value: kept
// on the str once found, so a str read as a name again (a `**kwargs` dict forwarded call after
// call) costs no lookup of its text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct ClassObject;
} // namespace quorvane::value

namespace quorvane::eval {

// The symbol of the text of `str`, a `String`, in the running interpreter's table.
Symbol str_symbol(const Value& str);
// The symbol of the text of `str` as str_symbol gives it, but a name the table did not know is
// made counted (see SymbolTable), held by nothing yet, and `made` is set; a str does not keep
// a counted name, which may go before it.
Symbol str_counted_symbol(const Value& str, bool& made);
// The symbol of the text of `str` for the record of the class `owner` to keep (a slot's, a
// field's name): a name the table did not know is counted and held by the class while it lives.
Symbol class_record_symbol(value::ClassObject& owner, const Value& str);
// A new `String` of the text of `name`, which knows its symbol.
Result<Value> symbol_str(Symbol name);
// The same for a key of a `**kwargs` dict, made once per name and shared by every call after;
// but a counted name stays counted: its str is one of its text alone, made each time. Either
// comes hashed.
Result<Value> keyword_str(Symbol name);

// Names a step reads from data into a namespace of its own before it makes the class that
// takes them (its namespace keys, an enum's members): a counted name is held by the step
// meanwhile, so a collection that its charges or its user code run cannot free it, and let go
// when the step ends (freed when the class did not take it).
class StepNames {
public:
    StepNames() = default;
    StepNames(const StepNames&) = delete;
    StepNames& operator=(const StepNames&) = delete;
    ~StepNames();
    // The symbol of the text of `str`, a `String`.
    Symbol take(const Value& str);

private:
    std::vector<Symbol> held_;
};

// The symbol of a name given as a value to getattr, hasattr, setattr or delattr, for the one
// step on `object` that reads, stores or deletes it. A name the table did not know is made
// counted (see SymbolTable): while it is only an attribute name of instances, classes or
// functions, it is released when none holds it any more. When the probe ends, a counted name
// that nothing holds is released (a probe that missed keeps nothing), and one the step may have
// kept elsewhere (user code ran, or a found or stored name on anything else) is pinned.
class NameProbe {
public:
    // `str` is a `String`; both values outlive the probe. `hooks` are the user hooks the step
    // would call with the name's text.
    NameProbe(const Value& str, const Value& object, std::initializer_list<Symbol> hooks);
    NameProbe(const NameProbe&) = delete;
    NameProbe& operator=(const NameProbe&) = delete;
    ~NameProbe();
    Symbol name() const { return name_; }
    // The step found or stored the name.
    void keep() { kept_ = true; }

private:
    const Value& object_;
    Symbol name_;
    bool counted_;
    bool kept_ = false;
    std::uint64_t ops_;
};

} // namespace quorvane::eval
