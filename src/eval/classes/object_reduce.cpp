// object.__reduce_ex__ and object.__reduce__ of an instance, as CPython builds them for
// pickling: a reduction by copyreg.__newobj__ for protocol 2 and above, by
// copyreg._reconstructor below it, with the instance's state (its __getstate__(), or
// object.__getstate__'s: its attributes, slots apart).
#include "eval/classes/object_reduce.hpp"

#include <algorithm>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/slots.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::classes {

namespace {

const modules::library::LibrarySource NEWOBJ = R"(
def __newobj__(cls, *args):
    return cls.__new__(cls, *args)
)";

const modules::library::LibrarySource RECONSTRUCTOR = R"(
def _reconstructor(cls, base, state):
    if base is object:
        return object.__new__(cls)
    obj = base.__new__(cls, state)
    if base.__init__ != object.__init__:
        base.__init__(obj, state)
    return obj
)";

bool defines_slots(const value::ClassObject& c) {
    if (c.has_slots && !c.slot_names.empty()) return true;
    for (const Value& base : c.mro_rest) {
        const auto* b = base.as<value::ClassObject>();
        if (b->has_slots && !b->slot_names.empty()) return true;
    }
    return false;
}

Result<Value> own_method_call(const Value& self, Symbol name) {
    return functions::call_value(QV_TRY(get_attribute(self, name)), Args{});
}

// object.__getstate__: None without attributes, the attributes as a dict, and a pair of that
// and a dict of the slots' values when some slot is set, the slots in the order of the MRO's
// __slots__ (as copyreg lists them).
Result<Value> instance_state(const Value& self, const value::ClassObject& c) {
    auto& inst = *self.as<value::InstanceObject>();
    // The __dict__ is the vars() dict itself (entries of slots' names among them), when the
    // instance has one and it holds something.
    Value attrs;
    if (!c.has_slots && inst.vars.is_none()) {
        for (const auto& [name, v] : inst.attrs.entries()) {
            if (value::is_slot_name(c, name)) continue;
            QV_TRY(value::instance_vars(inst));
            break;
        }
    }
    if (inst.vars.is(Kind::Dict) && value::dict_body(inst.vars)->size()) attrs = inst.vars;
    std::vector<Symbol> names = c.slot_names;
    for (const Value& base : c.mro_rest) {
        for (Symbol s : base.as<value::ClassObject>()->slot_names)
            if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
    }
    Value slots;
    for (Symbol name : names) {
        const Value* v = inst.attrs.find(name);
        if (!v) continue;
        if (slots.is_none()) slots = QV_TRY(value::make_dict());
        QV_TRY(value::dict_set(*value::dict_body(slots), QV_TRY(value::make_str(symbol_text(name))),
                               *v));
    }
    if (slots.is_none()) return attrs;
    return value::make_tuple({std::move(attrs), std::move(slots)});
}

} // namespace

Result<Value> object_reduce(const Value& self, std::string_view method, const Args& args) {
    if (method == "__getstate__") {
        QV_TRY(check({"object.__getstate__", 0, 0, Wording::Exact}, args));
        return instance_state(self, *user_type_of(self).as<value::ClassObject>());
    }
    std::int64_t protocol = 0;
    if (method == "__reduce_ex__") {
        const Value& given = *QV_TRY(one({"object.__reduce_ex__", 1, 1, Wording::Exact}, args));
        protocol = QV_TRY(index_arg(given));
        // A __reduce__ of the class's own is what every protocol uses.
        if (lookup_in_mro(user_type_of(self), SYM___reduce__))
            return own_method_call(self, SYM___reduce__);
    } else {
        QV_TRY(check({"object.__reduce__", 0, 0, Wording::Exact}, args));
    }
    const Value cls = user_type_of(self);
    const auto& c = *cls.as<value::ClassObject>();
    const bool own_state = lookup_in_mro(cls, state::current().symbols.intern("__getstate__"));
    if (!own_state && protocol < 2 && defines_slots(c))
        return value::raise_error(
            Exc::TypeError,
            "a class that defines __slots__ without defining __getstate__ cannot be pickled");
    Value state =
        own_state ? QV_TRY(own_method_call(self, state::current().symbols.intern("__getstate__")))
                  : QV_TRY(instance_state(self, c));
    const Value type =
        cls.same_payload(state::current().object_class) ? functions::builtin_value("object") : cls;
    if (protocol >= 2) {
        const Value newobj = QV_TRY(
            modules::library::library_definition("copyreg.__newobj__", "__newobj__", NEWOBJ));
        return value::make_tuple(
            {newobj, QV_TRY(value::make_tuple({type})), std::move(state), Value(), Value()});
    }
    const Value rebuild = QV_TRY(modules::library::library_definition(
        "copyreg._reconstructor", "_reconstructor", RECONSTRUCTOR));
    Value rebuild_args =
        QV_TRY(value::make_tuple({type, functions::builtin_value("object"), Value()}));
    if (state.is_none()) return value::make_tuple({rebuild, std::move(rebuild_args)});
    return value::make_tuple({rebuild, std::move(rebuild_args), std::move(state)});
}

} // namespace quorvane::eval::classes
