// Properties, static and class method wrappers, bound methods and super(): what attribute
// access on classes and instances yields besides plain values.
#pragma once

#include <cstdint>
#include <string>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {

// What a Property value is: a property, the staticmethod or classmethod wrapper of a callable
// (held in `getter`), a method the class runtime provides for a dataclass (its name in
// `name`, its class in `owner`), or the member descriptor of a slot (likewise).
enum class DescriptorKind : std::uint8_t { Property, StaticMethod, ClassMethod, Generated, Member };

// A property object: the accessor functions; `owner` and `name` are set when the class
// statement binds it.
struct PropertyObject : Object {
    DescriptorKind descriptor = DescriptorKind::Property;
    Value getter;
    Value setter;
    Value deleter;
    Value doc;
    Value owner; // the Class, or None
    Symbol name;
    bool cached = false; // functools.cached_property
    // The doc was read from the getter: a copy made by getter(), setter() or deleter() reads
    // it again from its own getter.
    bool getter_doc = false;
    PropertyObject() : Object(ObjType::Property) {}
};

// A method bound to its receiver: a builtin method by name (`xs.append`), or a user function
// with its instance or class (`function` set).
struct BoundMethodObject : Object {
    Value receiver;
    Value function; // None for builtin methods
    std::string method;
    // The interned `method` of a builtin method read as an attribute, so calls need not
    // intern it again; absent (id 0 with `method_interned` false) elsewhere.
    Symbol method_symbol;
    bool method_interned = false;
    BoundMethodObject() : Object(ObjType::BoundMethod) {}
};

// A function taken from a user class by attribute (`C.method`).
struct UnboundClassMethodObject : Object {
    Value cls;
    Value function;
    std::string method;
    UnboundClassMethodObject() : Object(ObjType::UnboundClassMethod) {}
};

// super() in a method: the class after which the receiver's class's MRO is searched.
struct SuperObject : Object {
    Value defining_class; // a Class
    Value receiver;       // the instance (Super) or the class (SuperClass)
    explicit SuperObject(ObjType t) : Object(t) {}
};

// The exception and method name of a bound exception method (`e.add_note`).
struct ExceptionMethodObject : Object {
    Value exception;
    std::string method;
    ExceptionMethodObject() : Object(ObjType::ExceptionMethod) {}
};

// Each maker charges the memory account first.
Result<Value> make_property(Value getter, Value setter, Value deleter, Value doc);
// staticmethod(f) or classmethod(f).
Result<Value> make_method_wrapper(DescriptorKind kind, Value function);
// A generated method `name` of class `owner`.
Result<Value> make_generated_method(Value owner, Symbol name);
// The member descriptor of the slot `name` of class `owner`.
Result<Value> make_member(Value owner, Symbol name);
// A builtin method (`function` None) or a user function bound to `receiver`.
Result<Value> make_bound_method(Value receiver, Value function, std::string method);
// Kind Super (receiver an instance) or SuperClass (receiver a class).
Result<Value> make_super(Kind kind, Value defining_class, Value receiver);

} // namespace quorvane::value
