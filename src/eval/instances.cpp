// Instances of user classes: instantiation through __init__, attribute lookup on instances,
// classes and super() objects along the method resolution order, and the binding of methods
// to their receiver.
#include "eval/exception_groups.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "memory.hpp"
#include "records.hpp"
#include "state.hpp"
#include "str_object.hpp"
#include "tuple.hpp"
#include "value_text.hpp"

namespace quorvane::eval {

using value::ClassObject;

namespace {

std::string_view symbol_text(Symbol s) {
    return state::current().symbols.text(s);
}

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// How a class member found along the MRO behaves when read.
enum class MemberKind : std::uint8_t { Method, StaticMethod, ClassMethod, Attribute };

struct Member {
    Value value;
    MemberKind kind;
};

std::optional<Member> own_member(const ClassObject& c, Symbol name) {
    if (const Value* v = c.methods.find(name)) return Member{*v, MemberKind::Method};
    if (const Value* v = c.class_attrs.find(name)) return Member{*v, MemberKind::Attribute};
    if (const Value* v = c.static_methods.find(name)) return Member{*v, MemberKind::StaticMethod};
    if (const Value* v = c.class_methods.find(name)) return Member{*v, MemberKind::ClassMethod};
    return std::nullopt;
}

// The member `name` of the classes of the MRO of `cls` from position `from` on (the class
// itself is position 0, then its `mro_rest`).
std::optional<Member> find_member(const Value& cls, Symbol name, std::size_t from = 0) {
    const ClassObject& c = class_of(cls);
    if (from == 0) {
        if (auto m = own_member(c, name)) return m;
        from = 1;
    }
    for (std::size_t i = from - 1; i < c.mro_rest.size(); ++i) {
        if (auto m = own_member(class_of(c.mro_rest[i]), name)) return m;
    }
    return std::nullopt;
}

// A member read through an instance (`receiver` the instance) or the class itself.
Result<Value> bind_member(const Member& m, const Value& receiver, const Value& cls, Symbol name) {
    switch (m.kind) {
    case MemberKind::Method:
        if (receiver.is_none()) return m.value;
        return value::make_bound_method(receiver, m.value, std::string(symbol_text(name)));
    case MemberKind::ClassMethod:
        return value::make_bound_method(cls, m.value, std::string(symbol_text(name)));
    case MemberKind::StaticMethod:
    case MemberKind::Attribute: return m.value;
    }
    return m.value;
}

EvalError no_instance_attribute(const Value& object, Symbol name) {
    return value::raise_new("AttributeError", fill("'{}' object has no attribute '{}'",
                                                   value::type_name(object), symbol_text(name)));
}

EvalError no_class_attribute(const Value& cls, Symbol name) {
    return value::raise_new("AttributeError", fill("type object '{}' has no attribute '{}'",
                                                   class_of(cls).name, symbol_text(name)));
}

// The class of an instance or of an exception of a user exception class.
const Value& class_value_of(const Value& object) {
    return object.is(Kind::Instance) ? object.as<value::InstanceObject>()->cls
                                     : value::exception_object(object)->type;
}

} // namespace

Result<Value> instance_get_attribute(const Value& object, Symbol name) {
    if (object.is(Kind::Instance)) {
        if (const Value* v = object.as<value::InstanceObject>()->attrs.find(name)) return *v;
    }
    const Value& cls = class_value_of(object);
    if (auto m = find_member(cls, name)) return bind_member(*m, object, cls, name);
    if (name == SYM___doc__) return Value();
    return fail(no_instance_attribute(object, name));
}

Result<Value> class_get_attribute(const Value& cls, Symbol name) {
    const ClassObject& c = class_of(cls);
    if (name == SYM___name__) return value::make_str(c.name);
    if (name == SYM___qualname__) return value::make_str(c.qualname);
    if (auto m = find_member(cls, name)) return bind_member(*m, Value(), cls, name);
    if (name == SYM___doc__) return Value();
    if (name == SYM___module__) return value::make_str(c.module);
    return fail(no_class_attribute(cls, name));
}

// Removes `name` from every member map of the class, crediting its charge.
bool remove_member(ClassObject& c, Symbol name) {
    Value removed;
    for (value::AttrMap* map : {&c.methods, &c.static_methods, &c.class_methods, &c.class_attrs}) {
        if (map->remove(name, &removed)) {
            value::credit_object(&c, symbol_text(name).size() + value::inline_size(removed));
            return true;
        }
    }
    return false;
}

Result<void> class_set_attribute(const Value& cls, Symbol name, Value v) {
    ClassObject& c = *cls.as<ClassObject>();
    QV_TRY(value::charge_object(&c, symbol_text(name).size() + value::inline_size(v)));
    // The new binding replaces one of any kind.
    remove_member(c, name);
    if (v.is(Kind::Function) || v.is(Kind::Lambda))
        c.methods.set(name, std::move(v));
    else
        c.class_attrs.set(name, std::move(v));
    return {};
}

Result<void> class_delete_attribute(const Value& cls, Symbol name) {
    if (remove_member(*cls.as<ClassObject>(), name)) return {};
    return fail(no_class_attribute(cls, name));
}

Result<Value> instantiate(const Value& cls, Args args) {
    const ClassObject& c = class_of(cls);
    Value self;
    if (!c.builtin_base.empty()) {
        // A user exception class: the arguments become the exception's args.
        self = QV_TRY(construct_exception(cls, args.positional));
    } else {
        self = QV_TRY(value::make_instance(cls));
    }
    auto init = find_member(cls, SYM___init__);
    if (!init || init->kind != MemberKind::Method) {
        if (c.builtin_base.empty() && (!args.positional.empty() || !args.keywords.empty()))
            return value::raise_error("TypeError", fill("{}() takes no arguments", c.name));
        return self;
    }
    std::vector<Value> with_self;
    with_self.reserve(args.positional.size() + 1);
    with_self.push_back(self);
    with_self.insert(with_self.end(), args.positional.begin(), args.positional.end());
    Value result = QV_TRY(functions::call_value(init->value, Args{with_self, args.keywords}));
    if (!result.is_none())
        return value::raise_error(
            "TypeError", fill("__init__() should return None, not '{}'", value::type_name(result)));
    return self;
}

Result<Value> eval_super(Frame& f) {
    if (!f.function || !f.code || f.code->params.empty() || f.code->positional_count == 0)
        return value::raise_error("RuntimeError", "super(): no arguments");
    // The first argument's current value: its slot, or its cell when an inner function uses it.
    Value receiver = f.locals[0];
    for (auto [param, cell] : f.code->param_cells) {
        if (param == 0) receiver = f.cells[cell]->bound ? f.cells[cell]->value : unbound_slot();
    }
    if (is_unbound(receiver)) return value::raise_error("RuntimeError", "super(): arg[0] deleted");
    // The class whose body defined the running function, found along the receiver's MRO.
    if (!receiver.is(Kind::Class) && !receiver.is(Kind::Instance) &&
        !(receiver.is(Kind::Exception) && value::user_class_of(receiver)))
        return value::raise_error("RuntimeError", "super(): __class__ cell not found");
    const Value cls = receiver.is(Kind::Class) ? receiver : class_value_of(receiver);
    auto defines = [&](const Value& k) {
        for (const value::AttrMap* map : {&class_of(k).methods, &class_of(k).class_methods}) {
            for (const auto& entry : map->entries()) {
                if (entry.second.is(Kind::Function) &&
                    entry.second.as<value::FunctionObject>() == f.function)
                    return true;
            }
        }
        return false;
    };
    const Kind kind = receiver.is(Kind::Class) ? Kind::SuperClass : Kind::Super;
    if (defines(cls)) return value::make_super(kind, cls, receiver);
    for (const Value& k : class_of(cls).mro_rest) {
        if (defines(k)) return value::make_super(kind, k, receiver);
    }
    return value::raise_error("RuntimeError", "super(): __class__ cell not found");
}

Result<Value> super_get_attribute(const Value& sup, Symbol name) {
    const auto* s = sup.as<value::SuperObject>();
    const Value& receiver = s->receiver;
    const Value cls = receiver.is(Kind::Class) ? receiver : class_value_of(receiver);
    const ClassObject& c = class_of(cls);
    // Search after the defining class in the receiver's MRO.
    std::size_t from = 1;
    if (!cls.same_payload(s->defining_class)) {
        for (std::size_t i = 0; i < c.mro_rest.size(); ++i) {
            if (c.mro_rest[i].same_payload(s->defining_class)) from = i + 2;
        }
    }
    if (auto m = find_member(cls, name, from))
        return bind_member(*m, receiver.is(Kind::Class) ? Value() : receiver, cls, name);
    // object.__init__, or BaseException.__init__ for an exception: a builtin method by name.
    if (name == SYM___init__ && !receiver.is(Kind::Class))
        return value::make_bound_method(receiver, Value(), "__init__");
    return value::raise_error("AttributeError",
                              fill("'super' object has no attribute '{}'", symbol_text(name)));
}

Result<Value> object_init(const Value& receiver, Args args) {
    if (receiver.is(Kind::Exception)) {
        if (!args.keywords.empty())
            return value::raise_error(
                "TypeError", fill("{}() takes no keyword arguments", value::type_name(receiver)));
        value::exception_object(receiver)->args = QV_TRY(value::make_tuple(args.positional));
        return Value();
    }
    if (!args.positional.empty() || !args.keywords.empty())
        return value::raise_error(
            "TypeError",
            "object.__init__() takes exactly one argument (the instance to initialize)");
    return Value();
}

namespace {

// __repr__ or __str__ of a user class, when one of the user classes of the MRO defines it;
// `what` names the method in the message about a non-string result.
Result<bool> user_text(std::string& out, const Value& v, Symbol method, std::string_view what) {
    if (!v.is(Kind::Instance) && !(v.is(Kind::Exception) && value::user_class_of(v))) return false;
    auto m = find_member(class_value_of(v), method);
    if (!m || m->kind != MemberKind::Method) return false;
    const Value self[] = {v};
    Value r = QV_TRY(functions::call_value(m->value, Args{self, {}}));
    if (!r.is(Kind::String))
        return value::raise_error(
            "TypeError", fill("{} returned non-string (type {})", what, value::type_name(r)));
    out += value::str_view(r);
    return true;
}

Result<bool> user_repr(std::string& out, const Value& v) {
    return user_text(out, v, SYM___repr__, "__repr__");
}

// An instance without __str__ shows its __repr__; an exception its own text.
Result<bool> user_str(std::string& out, const Value& v) {
    if (QV_TRY(user_text(out, v, SYM___str__, "__str__"))) return true;
    if (!v.is(Kind::Instance)) return false;
    return user_text(out, v, SYM___repr__, "__str__");
}

} // namespace

void install_class_hooks(state::InterpreterState& s) {
    s.hooks.user_repr = user_repr;
    s.hooks.user_str = user_str;
}

} // namespace quorvane::eval
