// super(): the zero-argument form reads the method's __class__ cell and first argument, the
// two-argument form takes them; attribute reads search the MRO of the receiver's type after
// that class.
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/property.hpp"
#include "eval/frame.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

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

Result<Value> make_unbound_super(const Value& cls) {
    return value::make_super(Kind::Super, cls, Value());
}

Result<Value> super_descriptor_get(const Value& sup, const Args& args) {
    if (QV_TRY(descriptor_slot_arguments("__get__", args))) return sup;
    const auto* s = sup.as<value::SuperObject>();
    if (!s->receiver.is_none()) return sup;
    return make_super_of(s->defining_class, args.positional[0]);
}

namespace {

// The attributes of the super object itself: the class it was made in and what it is bound
// to (None for an unbound one), and its __get__.
Result<std::optional<Value>> own_attribute(const Value& sup, Symbol name) {
    const auto* s = sup.as<value::SuperObject>();
    const std::string_view text = state::current().symbols.text(name);
    if (text == "__thisclass__") return s->defining_class;
    if (text == "__self__") return s->receiver;
    if (text == "__self_class__") {
        if (s->receiver.is_none() || sup.is(Kind::SuperClass)) return s->receiver;
        return user_type_of(s->receiver);
    }
    if (name == SYM___get__) return value::make_bound_method(sup, Value(), "__get__");
    return std::nullopt;
}

// The __class__ cell of the running method; null when it has none.
const value::CellObject* class_cell_of(const Frame& f) {
    const value::CellObject* class_cell = nullptr;
    for (std::size_t i = 0; i < f.code->free_names.size(); ++i) {
        if (f.code->free_names[i] == SYM___class__) class_cell = f.function->closure[i].get();
    }
    return class_cell;
}

// The first argument's current value: its slot, or its cell when an inner function uses it.
Value first_argument(const Frame& f) {
    Value receiver = f.locals[0];
    for (auto [param, cell] : f.code->param_cells) {
        if (param == 0) receiver = f.cells[cell]->bound ? f.cells[cell]->value : unbound_slot();
    }
    return receiver;
}

// Where the search of a super object starts in the MRO of `start`: after `defining`.
std::size_t search_from(const Value& start, const Value& defining) {
    std::size_t from = 1;
    if (!start.same_payload(defining)) {
        const auto& rest = start.as<ClassObject>()->mro_rest;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i].same_payload(defining)) from = i + 2;
        }
    }
    return from;
}

} // namespace

Result<Value> eval_super(Frame& f) {
    if (!f.function || !f.code)
        return value::raise_error(Exc::RuntimeError, "super(): no arguments");
    const value::CellObject* class_cell = class_cell_of(f);
    if (f.code->params.empty() || f.code->positional_count == 0)
        return value::raise_error(Exc::RuntimeError, "super(): no arguments");
    if (!class_cell)
        return value::raise_error(Exc::RuntimeError, "super(): __class__ cell not found");
    if (!class_cell->bound)
        return value::raise_error(Exc::RuntimeError, "super(): empty __class__ cell");
    const Value receiver = first_argument(f);
    if (is_unbound(receiver))
        return value::raise_error(Exc::RuntimeError, "super(): arg[0] deleted");
    return make_super_of(class_cell->value, receiver);
}

const Value* super_plain_method(Frame& f, Symbol name, Value& receiver) {
    if (!f.function || !f.code || f.code->params.empty() || f.code->positional_count == 0)
        return nullptr;
    const value::CellObject* class_cell = class_cell_of(f);
    if (!class_cell || !class_cell->bound || !class_cell->value.is(Kind::Class)) return nullptr;
    receiver = first_argument(f);
    if (!receiver.is(Kind::Instance)) return nullptr;
    const Value& start = receiver.as<value::InstanceObject>()->cls;
    const Value& defining = class_cell->value;
    if (!is_subclass_of(start, defining)) return nullptr;
    if (name == SYM___class__ || !security::is_attribute_allowed(f.state->symbols.text(name)))
        return nullptr;
    const Value* entry = lookup_in_mro(start, name, search_from(start, defining));
    if (!entry || !(entry->is(Kind::Function) || entry->is(Kind::Lambda))) return nullptr;
    return entry;
}

namespace {

// The function `name` after `defining` on the MRO of the class of the instance `receiver`.
const Value* plain_method_after(const Value& defining, const Value& receiver, Symbol name) {
    if (name == SYM___class__ || !security::is_attribute_allowed(symbol_text(name))) return nullptr;
    const Value& start = receiver.as<value::InstanceObject>()->cls;
    const Value* entry = lookup_in_mro(start, name, search_from(start, defining));
    if (!entry || !(entry->is(Kind::Function) || entry->is(Kind::Lambda))) return nullptr;
    return entry;
}

} // namespace

const Value* super_plain_method(const Value& sup, Symbol name) {
    if (!sup.is(Kind::Super)) return nullptr;
    const auto* s = sup.as<value::SuperObject>();
    if (!s->receiver.is(Kind::Instance)) return nullptr;
    return plain_method_after(s->defining_class, s->receiver, name);
}

const Value* super_plain_method(const Value& defining, const Value& receiver, Symbol name) {
    if (!defining.is(Kind::Class) || !receiver.is(Kind::Instance) ||
        !is_subclass_of(receiver.as<value::InstanceObject>()->cls, defining))
        return nullptr;
    return plain_method_after(defining, receiver, name);
}

namespace {

// The class of `receiver` whose MRO a super object's __init__ walks, when reaching object's
// there would initialize it in place: an instance extending no builtin value, or an exception
// of a user class; none for others.
Value init_start(const Value& receiver) {
    if (receiver.is(Kind::Instance))
        return receiver.as<value::InstanceObject>()->body.is_none()
                   ? receiver.as<value::InstanceObject>()->cls
                   : Value();
    if (receiver.is(Kind::Exception) && value::exception_object(receiver)->type.is(Kind::Class))
        return value::exception_object(receiver)->type;
    return Value();
}

} // namespace

const Value* super_object_init(const Value& sup, Symbol name) {
    if (name != SYM___init__ || !sup.is(Kind::Super)) return nullptr;
    const Value& receiver = sup.as<value::SuperObject>()->receiver;
    const Value start = init_start(receiver);
    if (start.is_none()) return nullptr;
    const Value& defining = sup.as<value::SuperObject>()->defining_class;
    if (lookup_in_mro(start, name, search_from(start, defining))) return nullptr;
    return &receiver;
}

bool super_object_init(const Value& defining, const Value& receiver, Symbol name) {
    if (name != SYM___init__ || !defining.is(Kind::Class)) return false;
    const Value start = init_start(receiver);
    return !start.is_none() && is_subclass_of(start, defining) &&
           !lookup_in_mro(start, name, search_from(start, defining));
}

bool super_object_init(Frame& f, Symbol name, Value& receiver) {
    if (name != SYM___init__ || !f.function || !f.code || f.code->params.empty() ||
        f.code->positional_count == 0)
        return false;
    const value::CellObject* class_cell = class_cell_of(f);
    if (!class_cell || !class_cell->bound) return false;
    receiver = first_argument(f);
    return !is_unbound(receiver) && super_object_init(class_cell->value, receiver, name);
}

Result<Value> super_get_attribute(const Value& sup, Symbol name) {
    const auto* s = sup.as<value::SuperObject>();
    if (s->receiver.is_none()) {
        if (auto own = QV_TRY(own_attribute(sup, name))) return std::move(*own);
        return value::raise_error(Exc::AttributeError, fill("'super' object has no attribute '{}'",
                                                            state::current().symbols.text(name)));
    }
    const Value start = start_type(sup);
    const std::size_t from = search_from(start, s->defining_class);
    const Value instance = sup.is(Kind::SuperClass) ? Value() : s->receiver;
    if (const Value* entry = lookup_in_mro(start, name, from))
        return bind_entry(Value(*entry), instance, start, name);
    if (auto attr = QV_TRY(body_attribute(instance, name))) return std::move(*attr);
    if (has_builtin_class_method(s->receiver, name))
        return value::make_bound_method(s->receiver, Value(),
                                        std::string(state::current().symbols.text(name)));
    if (auto own = QV_TRY(own_attribute(sup, name))) return std::move(*own);
    return value::raise_error(Exc::AttributeError, fill("'super' object has no attribute '{}'",
                                                        state::current().symbols.text(name)));
}

} // namespace quorvane::eval::classes
