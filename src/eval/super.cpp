// super(): the zero-argument form reads the method's __class__ cell and first argument, the
// two-argument form takes them; attribute reads search the MRO of the receiver's type after
// that class.
#include "eval/builtin_bases.hpp"
#include "eval/class_lookup.hpp"
#include "eval/frame.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

using value::ClassObject;

namespace {

// The class whose MRO a super object searches: the receiver itself when it is a class
// deriving from the defining class (class methods), else the receiver's type.
Value start_type(const Value& sup) {
    const Value& receiver = sup.as<value::SuperObject>()->receiver;
    if (sup.is(Kind::SuperClass)) return receiver;
    return user_type_of(receiver);
}

} // namespace

Result<Value> make_super_of(const Value& cls, const Value& receiver) {
    if (!cls.is(Kind::Class))
        return value::raise_error(Exc::TypeError, fill("super() argument 1 must be a type, not {}",
                                                       value::type_name(cls)));
    if (receiver.is(Kind::Class) && is_subclass_of(receiver, cls))
        return value::make_super(Kind::SuperClass, cls, receiver);
    const Value t = user_type_of(receiver);
    if (!t.is_none() && is_subclass_of(t, cls))
        return value::make_super(Kind::Super, cls, receiver);
    return value::raise_error(Exc::TypeError,
                              "super(type, obj): obj must be an instance or subtype of type");
}

Result<Value> eval_super(Frame& f) {
    if (!f.function || !f.code)
        return value::raise_error(Exc::RuntimeError, "super(): no arguments");
    const value::CellObject* class_cell = nullptr;
    for (std::size_t i = 0; i < f.code->free_names.size(); ++i) {
        if (f.code->free_names[i] == SYM___class__) class_cell = f.function->closure[i].get();
    }
    if (f.code->params.empty() || f.code->positional_count == 0)
        return value::raise_error(Exc::RuntimeError, "super(): no arguments");
    if (!class_cell)
        return value::raise_error(Exc::RuntimeError, "super(): __class__ cell not found");
    if (!class_cell->bound)
        return value::raise_error(Exc::RuntimeError, "super(): empty __class__ cell");
    // The first argument's current value: its slot, or its cell when an inner function uses it.
    Value receiver = f.locals[0];
    for (auto [param, cell] : f.code->param_cells) {
        if (param == 0) receiver = f.cells[cell]->bound ? f.cells[cell]->value : unbound_slot();
    }
    if (is_unbound(receiver))
        return value::raise_error(Exc::RuntimeError, "super(): arg[0] deleted");
    return make_super_of(class_cell->value, receiver);
}

Result<Value> super_get_attribute(const Value& sup, Symbol name) {
    const auto* s = sup.as<value::SuperObject>();
    const Value start = start_type(sup);
    const ClassObject& c = *start.as<ClassObject>();
    // Search after the defining class in the start type's MRO.
    std::size_t from = 1;
    if (!start.same_payload(s->defining_class)) {
        for (std::size_t i = 0; i < c.mro_rest.size(); ++i) {
            if (c.mro_rest[i].same_payload(s->defining_class)) from = i + 2;
        }
    }
    const Value instance = sup.is(Kind::SuperClass) ? Value() : s->receiver;
    if (const Value* entry = lookup_in_mro(start, name, from))
        return bind_entry(Value(*entry), instance, start, name);
    if (auto attr = QV_TRY(body_attribute(instance, name))) return std::move(*attr);
    if (has_builtin_class_method(s->receiver, name))
        return value::make_bound_method(s->receiver, Value(),
                                        std::string(state::current().symbols.text(name)));
    return value::raise_error(Exc::AttributeError, fill("'super' object has no attribute '{}'",
                                                        state::current().symbols.text(name)));
}

} // namespace quorvane::eval
