/*
 * Makes the objects behind properties, method wrappers, slot members, bound methods and super().
 * Each maker allocates with its charge first, then moves its arguments into the fields and hands
 * the object to a Value, so a failed allocation returns before any field is filled. Several
 * descriptor kinds share one object type and one Value kind, and only `descriptor` tells them
 * apart.
 */
#include "objects/descriptor_objects.hpp"

#include "objects/slots.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::value {

Result<Value> make_property(Value getter, Value setter, Value deleter, Value doc) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->deleter = std::move(deleter);
    p->doc = std::move(doc);
    return Value::adopt(Kind::Property, p);
}

Result<Value> make_method_wrapper(DescriptorKind kind, Value function) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    // Replaces the default, Property; without it the wrapped function would pass for a property's
    // getter.
    p->descriptor = kind;
    p->getter = std::move(function);
    return Value::adopt(Kind::Property, p);
}

namespace {

// A descriptor that stands for the entry `name` of the class `owner`.
Result<Value> make_owned(DescriptorKind kind, Value owner, Symbol name) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    p->descriptor = kind;
    p->owner = std::move(owner);
    p->name = name;
    return Value::adopt(Kind::Property, p);
}

} // namespace

Result<Value> make_generated_method(Value owner, Symbol name) {
    return make_owned(DescriptorKind::Generated, std::move(owner), name);
}

Result<Value> make_member(Value owner, Symbol name) {
    return make_owned(DescriptorKind::Member, std::move(owner), name);
}

bool is_weakref_member(const PropertyObject& p) {
    // The name alone does not decide: a property or generated method can carry a name too.
    return p.descriptor == DescriptorKind::Member && p.name == SYM___weakref__;
}

Result<Value> make_bound_method(Value receiver, Value function, std::string method) {
    BoundMethodObject* m =
        QV_TRY(new_object<BoundMethodObject>(16 + method.size() + inline_size(receiver)));
    m->receiver = std::move(receiver);
    m->function = std::move(function);
    m->method = std::move(method);
    return Value::adopt(Kind::BoundMethod, m);
}

Result<Value> make_super(Kind kind, Value defining_class, Value receiver) {
    // Any kind but Super gets the SuperClass object type, while the Value keeps `kind` as passed,
    // so callers must pass one of the two.
    const ObjType type = kind == Kind::Super ? ObjType::Super : ObjType::SuperClass;
    SuperObject* s = QV_TRY(new_object<SuperObject>(16, type));
    s->defining_class = std::move(defining_class);
    s->receiver = std::move(receiver);
    return Value::adopt(kind, s);
}

} // namespace quorvane::value
