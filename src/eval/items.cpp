// Items and attributes of values: fast paths for list, tuple and dict items, the attributes
// every function and exception has, builtin methods as bound methods; everything else goes
// to the builtin semantics (`types`) and, with classes, to user attribute lookup.

#include "eval/builtins/builtin_attributes.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/base_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/callables.hpp"
#include "eval/functions/generator_frame.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_call.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "eval/str_symbol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/array_body.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/slot_wrappers.hpp"
#include "text/value_text.hpp"
#include "types/array_items.hpp"
#include "types/memoryview.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::eval {

using value::raise_error;

namespace {

// A normalised index into a sequence of `size` items, or none when out of range.
std::optional<std::size_t> sequence_index(const Value& key, std::size_t size) {
    std::int64_t i = key.is(Kind::Bool) ? key.bool_value() : key.int_value();
    if (i < 0) i += static_cast<std::int64_t>(size);
    if (i < 0 || static_cast<std::uint64_t>(i) >= size) return std::nullopt;
    return static_cast<std::size_t>(i);
}

// A class (and a generic alias, whose attributes are its origin's) is named as a type object.
EvalError no_attribute(const Value& object, Symbol name) {
    std::optional<std::string> cls = value::class_refusal_name(object);
    const std::string_view alias = object.is(Kind::Type) ? value::name_text(object) : "";
    // An Annotated alias reads its attributes from the type it annotates.
    if (alias.starts_with("typing.Annotated[")) {
        if (auto origin = typing::alias_attribute(object, "__origin__"); origin && *origin)
            return no_attribute(**origin, name);
    }
    // typing's special forms, and the unpacking of a class (Unpack[int], whose origin is one),
    // refuse with the attribute's name alone.
    if (alias.starts_with("typing.") ||
        (alias.starts_with('*') && alias.find('[') == std::string_view::npos)) {
        cls = alias.starts_with('*') ? std::nullopt : typing::typing_origin_name(alias);
        if (!cls) return value::raise_new(Exc::AttributeError, std::string(symbol_text(name)));
    } else if (alias.find('[') != std::string_view::npos) {
        // An unpacked alias (*tuple[int]) reads its attributes from its origin.
        const std::string_view origin =
            alias.substr(alias.starts_with('*'), alias.find('[') - alias.starts_with('*'));
        cls = std::string(origin.starts_with("__main__.") || value::is_python_class(origin) ||
                                  origin.starts_with("collections.abc.")
                              ? origin.substr(origin.rfind('.') + 1)
                              : origin);
    } else if (alias.starts_with("collections.abc.")) {
        cls = std::string(alias.substr(16));
    }
    // type's own __abstractmethods__ getter refuses with the name alone.
    if (cls && name == SYM___abstractmethods__)
        return value::raise_new(Exc::AttributeError, std::string(symbol_text(name)));
    if (cls)
        return value::raise_new(Exc::AttributeError, fill("type object '{}' has no attribute '{}'",
                                                          *cls, symbol_text(name)));
    return value::raise_new(Exc::AttributeError, fill("'{}' object has no attribute '{}'",
                                                      value::type_name(object), symbol_text(name)));
}

Result<void> check_attribute(std::string_view text) {
    if (security::is_attribute_allowed(text)) return {};
    return fail(error::ErrorKind::SecurityError, security::attribute_refusal(text));
}

// A named tuple's field by position: its class's own `_fields` names the attributes in order.
// Nothing when the class has no `_fields` or has its own `__getitem__`.
Result<std::optional<Value>> named_tuple_field(const Value& instance, const Value& key) {
    const auto* inst = instance.as<value::InstanceObject>();
    const Value* fields = inst->cls.as<value::ClassObject>()->dict.find(SYM__fields);
    if (!fields || !fields->is(Kind::Tuple)) return std::nullopt;
    // A class of its own item access is not read as a named tuple.
    if (classes::lookup_in_mro(inst->cls, SYM___getitem__)) return std::nullopt;
    const auto names = value::tuple_items(*fields);
    const auto i = sequence_index(key, names.size());
    if (!i) return fail(EvalError::raise(QV_TRY(value::index_error("tuple"))));
    if (!names[*i].is(Kind::String)) return std::nullopt;
    StepNames taken;
    const Symbol name = taken.take(names[*i]);
    if (const Value* v = inst->attrs.find(name)) return *v;
    return Value();
}

// The qualified name of a generator's or coroutine's code, as its repr shows it.
std::string_view code_qualname(const Value& v) {
    if (v.is(Kind::Generator)) return v.as<value::GeneratorObject>()->qualname();
    if (v.is(Kind::AsyncGenerator))
        return v.as<value::AsyncGeneratorObject>()->body.as<value::GeneratorObject>()->qualname();
    const Value& f = v.as<value::CoroutineObject>()->function;
    return f.is_object() ? std::string_view(f.as<value::FunctionObject>()->qualname) : "";
}

// A tuple key of a memoryview, which is one-dimensional here: CPython reads a tuple of indexes
// as one index per dimension (the 1-tuple's index is the item's) and refuses a tuple of slices
// as multi-dimensional. The key the view is then indexed with, or none for a tuple that is
// neither (refused as any other key). A released view, and a read-only one stored into, is
// refused first.
Result<std::optional<Value>> view_tuple_key(const Value& view, const Value& key, bool store) {
    const value::MemoryViewObject* m = QV_TRY(types::usable_view(view));
    if (store && m->readonly) return raise_error(Exc::TypeError, "cannot modify read-only memory");
    const std::span<const Value> items = value::tuple_items(key);
    const auto indexes = [](const Value& v) {
        return types::detail::is_int_like(v) ||
               (v.is(Kind::Instance) && protocol::find_dunder(v, SYM___index__));
    };
    if (std::all_of(items.begin(), items.end(), indexes)) {
        if (items.empty())
            return raise_error(Exc::NotImplementedError, "sub-views are not implemented");
        if (items.size() > 1)
            return raise_error(
                Exc::TypeError,
                fill("cannot index 1-dimension view with {}-element tuple", items.size()));
        return items[0];
    }
    if (!items.empty() &&
        std::all_of(items.begin(), items.end(), [](const Value& v) { return v.is(Kind::Slice); }))
        return raise_error(Exc::NotImplementedError,
                           store
                               ? "memoryview slice assignments are currently restricted to ndim = 1"
                               : "multi-dimensional slicing is not implemented");
    return std::optional<Value>();
}

} // namespace

Result<Value> get_item(const Value& container, const Value& key) {
    const bool int_key = key.is(Kind::Int) || key.is(Kind::Bool);
    switch (container.kind()) {
    case Kind::List:
        if (int_key) {
            const auto& items = value::list_body(container)->items;
            if (auto i = sequence_index(key, items.size())) return items[*i];
            return fail(EvalError::raise(QV_TRY(value::index_error("list"))));
        }
        break;
    case Kind::Tuple:
        if (int_key) {
            const auto items = value::tuple_items(container);
            if (auto i = sequence_index(key, items.size())) return items[*i];
            return fail(EvalError::raise(QV_TRY(value::index_error("tuple"))));
        }
        break;
    case Kind::Array:
        if (int_key) {
            const value::ArrayBody& a = *value::array_body(container);
            if (auto i = sequence_index(key, a.size())) return types::array_read(a, *i);
        }
        break;
    case Kind::Class: return classes::class_get_item(container, key);
    case Kind::MemoryView:
        if (key.is(Kind::Tuple)) {
            if (auto index = QV_TRY(view_tuple_key(container, key, false)))
                return get_item(container, *index);
        }
        break;
    case Kind::Dict: {
        value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(container), key));
        if (e) return e->value;
        return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    }
    case Kind::Instance:
        // A __getitem__ of the class answers first: a named tuple's fields are read only where
        // none is on the MRO.
        if (const Value* m = protocol::value_dunder(container, value::DUNDER_GETITEM))
            return protocol::call_dunder_entry(*m, container, key);
        if (int_key) {
            if (auto field = QV_TRY(named_tuple_field(container, key))) return std::move(*field);
        }
        break;
    case Kind::Type:
        if (auto typed = typing::subscript_typing_name(container, key)) return std::move(*typed);
        // list[T][int], G[T][int]: an alias with type variables takes their values.
        if (typing::alias_origin(container) || QV_TRY(typing::class_alias_origin(container)))
            return typing::subscript_type(container, key);
        break;
    case Kind::ModuleFunction:
        if (auto alias = typing::subscript_generic_class(container, key)) return std::move(*alias);
        break;
    case Kind::BuiltinName:
        if (value::is_builtin_type_name(value::name_text(container)))
            return typing::subscript_type(container, key);
        break;
    default: break;
    }
    if (container.is(Kind::Instance) || key.is(Kind::Instance))
        return protocol::user_getitem(container, key);
    return types::getitem(container, key);
}

namespace {

bool has_pending(const Value (&bounds)[3]) {
    return bounds[0].is(Kind::LazyProxy) || bounds[1].is(Kind::LazyProxy) ||
           bounds[2].is(Kind::LazyProxy);
}

Result<Value> slice_of(Value (&bounds)[3]) {
    return value::make_slice(std::move(bounds[0]), std::move(bounds[1]), std::move(bounds[2]));
}

// Whether only the evaluator walks `v`: instances, iterators, enum classes and flags, aliases,
// pending tool results. The builtin layer reads the items of every other iterable itself.
bool walked_by_evaluator(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance:
    case Kind::BuiltinIter:
    case Kind::AsyncGenStep:
    case Kind::EnumMember:
    case Kind::Class:
    case Kind::Type:
    case Kind::LazyProxy: return true;
    default: return false;
    }
}

// What CPython's PyNumber_Check and PyUnicode_Check accept among such values: a bytearray's
// slice refuses them before it looks for their items.
bool number_or_text(const Value& v) {
    if (value::is_number(v) || v.is(Kind::String)) return true;
    if (!v.is(Kind::Instance)) return false;
    if (const Value* body = classes::container_body(v);
        body && (value::is_number(*body) || body->is(Kind::String)))
        return true;
    return protocol::find_dunder(v, SYM___index__) || protocol::find_dunder(v, SYM___int__) ||
           protocol::find_dunder(v, SYM___float__);
}

// The value a slice store of a list or a bytearray takes for `v` when only the evaluator can
// walk it: for a list, the list of its items, each charged as it is gathered (a TypeError of
// starting the walk leaves `v` as it is, for the store to refuse in its own words, as CPython
// replaces it); for a bytearray, bytearray(v), as CPython makes it, numbers and text left to
// the store's refusal.
Result<Value> slice_store_items(const Value& container, Value v) {
    if (!walked_by_evaluator(v)) return v;
    if (v.is(Kind::Instance) && !protocol::find_dunder(v, SYM___iter__) &&
        !protocol::find_dunder(v, SYM___getitem__))
        if (const Value* body = classes::container_body(v)) return *body;
    if (container.is(Kind::ByteArray)) {
        if (number_or_text(v)) return v;
        const Value source[1] = {std::move(v)};
        return functions::b_bytearray(Args{source, {}});
    }
    Result<Walk> walk = Walk::start(v);
    if (!walk) {
        if (protocol::is_raised(walk.error(), Exc::TypeError)) return v;
        return fail(std::move(walk).error());
    }
    std::vector<Value> items;
    const value::Heap* heap = value::current_heap();
    Value item;
    while (QV_TRY(walk->next_charged(item))) {
        items.push_back(std::move(item));
        QV_TRY(builtins::check_gathered_room(heap, items.size()));
    }
    return value::make_list(std::move(items));
}

} // namespace

Result<Value> get_slice(const Value& container, Value (&bounds)[3]) {
    if (types::reads_slice_in_place(container) && !has_pending(bounds)) [[likely]]
        return types::getslice(container, bounds[0], bounds[1], bounds[2]);
    return get_item(container, QV_TRY(slice_of(bounds)));
}

Result<void> set_slice(const Value& container, Value (&bounds)[3], Value v) {
    if (container.is(Kind::List) && !walked_by_evaluator(v) && !has_pending(bounds)) [[likely]]
        return types::list_setslice(container, bounds[0], bounds[1], bounds[2], v);
    return set_item(container, QV_TRY(slice_of(bounds)), std::move(v));
}

Result<void> set_item(const Value& container, const Value& key, Value v) {
    if (container.is(Kind::List) && (key.is(Kind::Int) || key.is(Kind::Bool))) {
        value::ListBody& body = *value::list_body(container);
        if (auto i = sequence_index(key, body.items.size()))
            return value::list_set(body, *i, std::move(v));
        return raise_error(Exc::IndexError, "list assignment index out of range");
    }
    if (container.is(Kind::Dict))
        return value::dict_set(*value::dict_body(container), key, std::move(v));
    if (container.is(Kind::MemoryView) && key.is(Kind::Tuple)) {
        if (auto index = QV_TRY(view_tuple_key(container, key, true)))
            return set_item(container, *index, std::move(v));
    }
    // An int or a float into an array, at an index inside it: converted with no code run.
    if (container.is(Kind::Array) && key.is(Kind::Int) && (v.is(Kind::Int) || v.is(Kind::Float))) {
        value::ArrayBody& a = *value::array_body(container);
        if (auto i = sequence_index(key, a.size())) {
            value::array_put_bits(a, *i, QV_TRY(types::array_item_bits(a.code, v)));
            return {};
        }
    }
    // CPython reads a slice's bounds (running their __index__) before it gathers the items: a
    // list once, as ints from then on; a bytearray makes the items a bytearray of their own
    // first, then stores that, reading the bounds again.
    if (key.is(Kind::Slice) && container.is(Kind::List) && walked_by_evaluator(v)) {
        const types::SliceBounds b = QV_TRY(types::slice_bounds(key));
        const Value ints = QV_TRY(value::make_slice(
            Value::from_int(b.start), Value::from_int(b.stop), Value::from_int(b.step)));
        return types::setitem(container, ints, QV_TRY(slice_store_items(container, std::move(v))));
    }
    if (key.is(Kind::Slice) && container.is(Kind::ByteArray) && !number_or_text(v) &&
        (!v.is(Kind::ByteArray) || v.same_payload(container))) {
        QV_TRY(types::slice_bounds(key));
        v = QV_TRY(slice_store_items(container, std::move(v)));
        if (!v.is(Kind::ByteArray)) {
            const Value source[1] = {std::move(v)};
            v = QV_TRY(functions::b_bytearray(Args{source, {}}));
        }
        return types::setitem(container, key, std::move(v));
    }
    // A list's or a bytearray's slice takes the items of any iterable; the other containers'
    // slices take an instance of a builtin subclass as its body.
    if (key.is(Kind::Slice) && (container.is(Kind::List) || container.is(Kind::ByteArray)))
        v = QV_TRY(slice_store_items(container, std::move(v)));
    else if (key.is(Kind::Slice) && v.is(Kind::Instance) && !container.is(Kind::Instance))
        if (const Value* body = classes::container_body(v)) v = *body;
    if (container.is(Kind::Instance) || key.is(Kind::Instance))
        return protocol::user_setitem(container, key, v);
    return types::setitem(container, key, std::move(v));
}

Result<void> delete_item(const Value& container, const Value& key) {
    if (container.is(Kind::List) && (key.is(Kind::Int) || key.is(Kind::Bool))) {
        value::ListBody& body = *value::list_body(container);
        if (auto i = sequence_index(key, body.items.size())) {
            return value::list_splice(body, *i, *i + 1, {});
        }
        return raise_error(Exc::IndexError, "list assignment index out of range");
    }
    if (container.is(Kind::Dict)) {
        auto removed = QV_TRY(value::dict_remove(*value::dict_body(container), key));
        if (removed) return {};
        return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    }
    if (container.is(Kind::Instance) || key.is(Kind::Instance))
        return protocol::user_delitem(container, key);
    return types::delitem(container, key);
}

Result<Value> get_attribute(const Value& object, Symbol name) {
    return get_attribute(object, name, symbol_text(name));
}

namespace {

// Whether the builtin type named `type` takes `method` from object: one of object's special
// methods that the type does not define over it.
bool inherits_object_method(std::string_view type, std::string_view method) {
    if (method == "__format__") return true;
    return classes::is_base_method(method) && value::defining_type(type, method) == "object";
}

// The builtin callables whose __call__ is a method-wrapper bound to them; type's own
// (`type.__call__`) is the unbound slot its instances are called through.
bool has_call_wrapper(const Value& v) {
    switch (v.kind()) {
    case Kind::BuiltinName: return value::name_text(v) != "type";
    case Kind::Function:
    case Kind::Lambda:
    case Kind::BoundMethod:
    case Kind::ExceptionType:
    case Kind::BuiltinTypeMethod:
    case Kind::ModuleFunction:
    case Kind::Partial:
    case Kind::LruCache:
    case Kind::OperatorGetter:
    case Kind::SingleDispatch:
    case Kind::UnboundClassMethod: return true;
    default: return false;
    }
}

} // namespace

Result<Value> get_attribute(const Value& object, Symbol name, std::string_view text) {
    // Reading `__class__` gives the value's type, as type(v) does, unless the instance's class
    // defines its own (a property), which wins as in CPython; writing it is refused.
    if (name == SYM___class__) {
        if (object.is(Kind::Instance) &&
            classes::lookup_in_mro(classes::user_type_of(object), SYM___class__))
            return classes::instance_get_attribute(object, name);
        const Value type = functions::builtin_value("type");
        return functions::call_builtin(type, Args{{&object, 1}, {}});
    }
    QV_TRY(check_attribute(text));
    if (name == SYM___call__ && has_call_wrapper(object))
        return value::make_bound_method(object, Value(), "__call__");
    switch (object.kind()) {
    case Kind::Function:
    case Kind::Lambda: {
        auto* fn = object.as<value::FunctionObject>();
        if (const Value* v = fn->attrs.find(name)) return *v;
        if (name == SYM___name__) return value::make_str(symbol_text(fn->name));
        if (name == SYM___qualname__) return value::make_str(fn->qualname);
        if (name == SYM___module__) return value::make_str(fn->module);
        if (name == SYM___doc__) return fn->doc;
        break;
    }
    case Kind::Exception: return exceptions::exception_get_attribute(object, name);
    case Kind::Generator:
    case Kind::Coroutine:
    case Kind::AsyncGenerator:
        if (!object.is(Kind::AsyncGenerator)) {
            if (auto state = functions::generator_state_attribute(object, symbol_text(name)))
                return std::move(*state);
        }
        if (name == SYM_ag_running && object.is(Kind::AsyncGenerator))
            return Value::from_bool(object.as<value::AsyncGeneratorObject>()->running);
        // What the body waits on in an await of its own; None while it is not waiting there.
        if (object.is(Kind::AsyncGenerator) && symbol_text(name) == "ag_await") {
            const Value& body = object.as<value::AsyncGeneratorObject>()->body;
            const auto* frame =
                body.is(Kind::Generator) ? body.as<value::GeneratorObject>()->frame : nullptr;
            return frame ? frame->awaiting : Value();
        }
        if (name == SYM___name__ || name == SYM___qualname__) {
            const std::string_view qualname = code_qualname(object);
            return value::make_str(name == SYM___name__ ? qualname.substr(qualname.rfind('.') + 1)
                                                        : qualname);
        }
        break;
    case Kind::BuiltinName:
    case Kind::Type:
    case Kind::ExceptionType:
        if (name == SYM_write || name == SYM_writelines || name == SYM_flush ||
            name == SYM_isatty || name == SYM_encoding) {
            if (!functions::is_output_stream(object)) return fail(no_attribute(object, name));
            if (name == SYM_encoding) return value::make_str("utf-8");
        }
        if (name == SYM___name__ || name == SYM___qualname__) {
            // An alias ("list[int]") is known by its origin, a dotted name ("collections.deque")
            // by its last part.
            std::string_view full = typing::alias_origin(object).value_or(value::name_text(object));
            return value::make_str(full.substr(full.rfind('.') + 1));
        }
        if (name == SYM___base__ && functions::is_class_value(object))
            return classes::class_base(object);
        if (auto method = QV_TRY(functions::iterator_type_method(object, name)))
            return std::move(*method);
        // list.__init__, int.__new__: the type's own, which classes deriving from it call.
        if ((name == SYM___init__ || name == SYM___new__) && functions::has_type_methods(object))
            return functions::type_method(object, name);
        if (classes::has_builtin_class_method(object, name) || classes::is_metaclass_method(name))
            return value::make_bound_method(object, Value(), std::string(symbol_text(name)));
        if (auto found = QV_TRY(builtins::builtin_data_attribute(object, name)))
            return std::move(*found);
        if (functions::has_type_methods(object)) return functions::type_method(object, name);
        // What a builtin type without methods of its own takes from object is found along its
        // bases before its metaclass's (`type.__eq__` is object's).
        if (object.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(object)) &&
            inherits_object_method(value::name_text(object), symbol_text(name)))
            return get_attribute(functions::builtin_value("object"), name);
        if (auto part = QV_TRY(typing::alias_attribute(object, symbol_text(name))))
            return std::move(*part);
        if (auto r = QV_TRY(modules::abc::abstract_class_attribute(object, symbol_text(name))))
            return std::move(*r);
        break;
    case Kind::Class: return classes::class_get_attribute(object, name);
    case Kind::Instance: return classes::instance_get_attribute(object, name);
    case Kind::EnumMember: return classes::enum_member_attribute(object, name);
    case Kind::Module: return modules::module_member(object, symbol_text(name));
    case Kind::ModuleFunction: return modules::module_function_member(object, symbol_text(name));
    case Kind::ReMatch:
    case Kind::RePattern:
        if (auto v = QV_TRY(modules::re::re_attribute(object, symbol_text(name))))
            return std::move(*v);
        break;
    case Kind::Partial:
    case Kind::LruCache:
    case Kind::SingleDispatch:
        if (auto v = QV_TRY(functions::callable_attribute(object, symbol_text(name))))
            return std::move(*v);
        break;
    case Kind::Super:
    case Kind::SuperClass: return classes::super_get_attribute(object, name);
    case Kind::Property: return classes::property_get_attribute(object, name);
    default: break;
    }
    if (auto found = QV_TRY(builtins::builtin_data_attribute(object, name)))
        return std::move(*found);
    if (name == SYM___hash__ && functions::is_unhashable_kind(object.kind())) return Value();
    if (functions::find_method(object.kind(), name) &&
        (!(object.is(Kind::BuiltinIter) || object.is(Kind::Lazy) ||
           object.is(Kind::AsyncGenStep)) ||
         functions::methods::iterator_has_method(object, name))) {
        auto* m =
            QV_TRY(value::new_object<value::BoundMethodObject>(16 + symbol_text(name).size()));
        m->receiver = object;
        m->method = std::string(symbol_text(name));
        m->method_symbol = name;
        m->method_interned = true;
        return Value::adopt(Kind::BoundMethod, m);
    }
    return fail(no_attribute(object, name));
}

Result<void> set_attribute(const Value& object, Symbol name, Value v) {
    return set_attribute(object, name, symbol_text(name), std::move(v));
}

Result<void> set_attribute(const Value& object, Symbol name, std::string_view text, Value v) {
    QV_TRY(check_attribute(text));
    switch (object.kind()) {
    case Kind::Function:
    case Kind::Lambda: {
        if (auto done = builtins::set_function_field(object, name, v)) return std::move(*done);
        return value::function_set_attr(*object.as<value::FunctionObject>(), name, std::move(v));
    }
    case Kind::Instance: return classes::instance_set_attribute(object, name, std::move(v));
    case Kind::Class: return classes::class_store_attribute(object, name, std::move(v));
    // The maps of the values below do not count the names they hold.
    case Kind::Partial:
        state::current().symbols.pin(name);
        return functions::partial_set_attribute(object, name, std::move(v));
    case Kind::EnumMember:
        state::current().symbols.pin(name);
        return classes::enum_member_set_attribute(object, name, std::move(v));
    case Kind::Exception:
        if (value::user_class_of(object))
            return classes::instance_set_attribute(object, name, std::move(v));
        state::current().symbols.pin(name);
        return exceptions::exception_set_attribute(object, name, std::move(v));
    case Kind::DefaultDict:
        // The one writable field of a builtin container, as in CPython: any value is kept.
        if (symbol_text(name) != "default_factory") break;
        object.as<value::DefaultDictBody>()->factory = std::move(v);
        return {};
    case Kind::ChainMap:
        // The maps list can be replaced by another list, which the chain then uses.
        if (symbol_text(name) != "maps") break;
        if (!v.is(Kind::List))
            return value::raise_error(Exc::TypeError, fill("ChainMap.maps must be a list, not '{}'",
                                                           value::type_name(v)));
        object.as<value::ChainMapBody>()->maps = std::move(v);
        return {};
    default: break;
    }
    return fail(builtins::attribute_write_refusal(object, name));
}

Result<void> delete_attribute(const Value& object, Symbol name) {
    QV_TRY(check_attribute(symbol_text(name)));
    switch (object.kind()) {
    case Kind::Function:
    case Kind::Lambda: {
        if (QV_TRY(value::function_remove_attr(*object.as<value::FunctionObject>(), name)))
            return {};
        break;
    }
    case Kind::Partial: {
        if (QV_TRY(functions::partial_delete_attribute(object, name))) return {};
        break;
    }
    case Kind::Instance: return classes::instance_delete_attribute(object, name);
    case Kind::EnumMember: return classes::enum_member_delete_attribute(object, name);
    case Kind::Class: return classes::class_remove_attribute(object, name);
    case Kind::Exception: break;
    default: return fail(builtins::attribute_write_refusal(object, name));
    }
    return fail(no_attribute(object, name));
}

} // namespace quorvane::eval
