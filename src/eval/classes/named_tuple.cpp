// typing.NamedTuple classes: instances hold their fields as attributes and behave as the tuple
// of them (indexing, length, iteration, equality and order with tuples, hashing), with
// CPython's messages; _make, _replace, _asdict, _fields and _field_defaults as the collections
// builder makes them. The body's methods, properties, static and class methods and class
// attributes stay.
#include <algorithm>

#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/operators.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DataclassField;

namespace {

// make_named_tuple looks for these in the class dict before it reads any field, so a body that
// defines one of them gets an AttributeError and no class is built. build_named_tuple does not
// consult the list: it keeps a `_make` or `__slots__` it finds in the dict, but overwrites
// `__new__`, `_fields` and `_field_defaults`.
constexpr std::string_view PROHIBITED[] = {
    "__new__",         "__init__", "__slots__", "__getnewargs__", "_fields",
    "_field_defaults", "_make",    "_replace",  "_asdict",        "_source",
};

// build_named_tuple passes each name to add_generated_method, and call_named_tuple_method picks
// the behaviour by the same text. A name added here needs a branch there, because a name nothing
// else matches ends up treated as `>=`. `__new__` and `_make` are left out since they receive a
// class rather than an instance and need a static or class method wrapper.
constexpr std::string_view METHODS[] = {
    "__repr__",    "__eq__",      "__hash__", "__getitem__", "__len__",
    "__iter__",    "__lt__",      "__le__",   "__gt__",      "__ge__",
    "__setattr__", "__delattr__", "_replace", "_asdict",     "__getnewargs__",
};

// The descriptor each field is on the class (`P.x`): the field's item of a tuple, itself when
// read from the class; setting or deleting a field through it is refused, as the tuple is fixed.
const modules::library::LibrarySource TUPLE_GETTER = R"(
class _tuplegetter:
    def __init__(self, index, doc):
        self._index = index
        self.__doc__ = doc

    def __get__(self, instance, owner=None, /):
        if instance is None:
            if owner is None:
                raise TypeError('__get__(None, None) is invalid')
            return self
        if not isinstance(instance, tuple):
            raise TypeError(f"descriptor for index '{self._index}' for tuple subclasses "
                            f"doesn't apply to '{type(instance).__name__}' object")
        return instance[self._index]

    def __set__(self, instance, value, /):
        raise AttributeError("can't set attribute")

    def __delete__(self, instance, /):
        raise AttributeError("can't delete attribute")

    def __repr__(self):
        return f'{type(self).__name__}({self._index}, {self.__doc__!r})'

    def __reduce__(self):
        return type(self), (self._index, self.__doc__)
)";

// The field descriptors of a new named-tuple class, one per field in order.
Result<void> add_field_getters(const Value& cls) {
    const Value getter = QV_TRY(tuple_getter_class());
    // The fields are read back from the class, so dataclass_fields must be stored before this
    // runs, as build_named_tuple does.
    const std::vector<DataclassField>& fields = *cls.as<ClassObject>()->dataclass_fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        // These are the `index` and `doc` of the getter's `__init__`: field 0 gets 0 and "Alias
        // for field number 0". field_getter_field later reads the index back from the getter's
        // `_index` attribute.
        const Value made[] = {Value::from_int(index),
                              QV_TRY(value::make_str(fill("Alias for field number {}", i)))};
        const Value field = QV_TRY(functions::call_value(getter, Args{made, {}}));
        // This replaces a default the class body left under the field's name, so the default has
        // to be saved in the DataclassField before this point.
        QV_TRY(class_set_attribute(cls, fields[i].name, field));
    }
    return {};
}

// The pointer is not checked, so `cls` must be a class that build_named_tuple has given its
// fields. For an instance, find that class with named_tuple_class first, since the instance's own
// class may be a subclass.
const std::vector<DataclassField>& fields_of(const Value& cls) {
    return *cls.as<ClassObject>()->dataclass_fields;
}

// The instance as the tuple of its fields.
Result<Value> as_tuple(const Value& cls, const Value& self) {
    // Items follow the declared field order, not the order of the attribute map. A field whose
    // attribute is absent becomes None instead of being skipped, which keeps the length equal to
    // the field count and each later item at its own index.
    std::vector<Value> items;
    const value::AttrMap& attrs = self.as<value::InstanceObject>()->attrs;
    for (const DataclassField& f : fields_of(cls)) {
        const Value* v = attrs.find(f.name);
        items.push_back(v ? *v : Value());
    }
    return value::make_tuple(std::move(items));
}

// The other operand of a comparison as a tuple: a tuple, or a named-tuple instance.
Result<std::optional<Value>> other_tuple(const Value& other) {
    // The caller turns an empty result into NotImplemented. An instance of another named-tuple
    // class is read through its own field list, so names play no part in a comparison: P(x=1, y=2)
    // equals Q(a=1, b=2).
    if (other.is(Kind::Tuple)) return other;
    const Value cls = named_tuple_class(other);
    if (cls.is_none()) return std::nullopt;
    return QV_TRY(as_tuple(cls, other));
}

// __new__(cls, *fields): an instance of `target` (the class or a subclass) holding the fields
// as attributes and as its tuple body.
Result<Value> new_instance(const Value& cls, const Value& target, const Args& args) {
    // `cls` is the named tuple that owns the fields, and `target` is what the caller asked to
    // instantiate. The target may be a built-in type, which is a name value and not a ClassObject,
    // so it must be told apart before anything reads its class data.
    const bool builtin_type =
        target.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(target));
    if (!target.is(Kind::Class) && !builtin_type)
        return value::raise_error(
            Exc::TypeError,
            fill("tuple.__new__(X): X is not a type object ({})", value::type_name(target)));
    bool derives = false;
    if (!builtin_type) {
        // mro_rest does not include the class itself, hence the separate same_payload test for the
        // case where the target is the named tuple.
        const auto& rest = target.as<ClassObject>()->mro_rest;
        derives = target.same_payload(cls) ||
                  std::any_of(rest.begin(), rest.end(),
                              [&](const Value& k) { return k.same_payload(cls); });
    }
    // tuple itself takes the fields as a plain tuple, as _tuple_new(tuple, fields) does.
    if (builtin_type && value::name_text(target) == "tuple") {
        std::vector<std::optional<Value>> values =
            QV_TRY(bind_field_arguments(cls, "__new__", args));
        std::vector<Value> items;
        // Each slot is dereferenced without a test, which relies on a successful
        // bind_field_arguments leaving none of them empty. The same holds for the slower path at
        // the end of this method.
        for (auto& v : values) items.push_back(std::move(*v));
        return value::make_tuple(std::move(items));
    }
    // Built-in types other than tuple also arrive here, as `derives` stays false for them: a
    // target of `int` gives "tuple.__new__(int): int is not a subtype of tuple".
    if (!derives) {
        const std::string_view name = builtin_type
                                          ? value::name_text(target)
                                          : std::string_view(target.as<ClassObject>()->name);
        return value::raise_error(
            Exc::TypeError, fill("tuple.__new__({}): {} is not a subtype of tuple", name, name));
    }
    const auto& fields = fields_of(cls);
    // The room asked for is capped at 32: 3 fields ask for 3 and 40 fields ask for 32. The loops
    // below still store all 40.
    const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(fields.size(), 32));
    // Every field given by position, the commonest call: the arguments are the fields.
    if (args.keywords.empty() && args.positional.size() == fields.size()) {
        Value self = QV_TRY(value::make_instance(target, room));
        auto& inst = *self.as<value::InstanceObject>();
        for (std::size_t i = 0; i < fields.size(); ++i)
            QV_TRY(value::instance_set_attr(inst, fields[i].name, args.positional[i]));
        // The fields are held twice, as attributes and as the tuple body, and the two must agree
        // in value and order. That is why store refuses to rebind or delete a field.
        inst.body = QV_TRY(value::make_tuple(args.positional));
        return self;
    }
    std::vector<std::optional<Value>> values = QV_TRY(bind_field_arguments(cls, "__new__", args));
    Value self = QV_TRY(value::make_instance(target, room));
    auto& inst = *self.as<value::InstanceObject>();
    for (std::size_t i = 0; i < fields.size(); ++i)
        QV_TRY(value::instance_set_attr(inst, fields[i].name, std::move(*values[i])));
    // The values were moved out into the attributes just above, so the body is rebuilt from those
    // and not from `values`.
    inst.body = QV_TRY(as_tuple(cls, self));
    return self;
}

Result<Value> replace_fields(const Value& cls, const Value& self, const Args& args) {
    // Unknown names are gathered before anything is made, so one error reports them all:
    // `_replace(a=1, b=2)` on a class with neither field gives "Got unexpected field names: ['a',
    // 'b']".
    std::string unexpected;
    for (const Kwarg& k : args.keywords) {
        bool known = false;
        for (const DataclassField& f : fields_of(cls)) known = known || f.name == k.name;
        if (known) continue;
        if (!unexpected.empty()) unexpected += ", ";
        unexpected += fill("'{}'", symbol_text(k.name));
    }
    if (!unexpected.empty())
        return value::raise_error(Exc::ValueError,
                                  fill("Got unexpected field names: [{}]", unexpected));
    // Made as _make makes it: neither the class's own __new__ nor __init__ runs.
    std::vector<Value> values;
    const value::AttrMap& attrs = self.as<value::InstanceObject>()->attrs;
    for (const DataclassField& f : fields_of(cls)) {
        // The current value is the starting point and a matching keyword overrides it. For P(1,
        // 2)._replace(y=5), x keeps 1 and y takes 5, which gives the values 1, 5; `self` is left
        // as it was.
        const Value* v = attrs.find(f.name);
        for (const Kwarg& k : args.keywords)
            if (k.name == f.name) v = &k.value;
        values.push_back(v ? *v : Value());
    }
    // user_type_of keeps the instance's own class, so replacing on a subclass gives that subclass.
    // There is one value per field, so new_instance takes its positional path and no default is
    // applied.
    return new_instance(cls, user_type_of(self), Args{values, {}});
}

Result<Value> as_dict(const Value& cls, const Value& self) {
    Value out = QV_TRY(value::make_dict());
    const value::AttrMap& attrs = self.as<value::InstanceObject>()->attrs;
    // Going through the field list puts the keys in declared order and leaves out other attributes
    // that a subclass instance may carry.
    for (const DataclassField& f : fields_of(cls)) {
        const Value* v = attrs.find(f.name);
        QV_TRY(value::dict_set(*value::dict_body(out), QV_TRY(value::make_str(symbol_text(f.name))),
                               v ? *v : Value()));
    }
    return out;
}

// True when a subclass between the instance's class and the named tuple omits __slots__:
// its instances then keep other attributes, as CPython's do in their __dict__.
bool has_attribute_dict(const Value& cls, const Value& self) {
    // For `class A(P): pass` the first lookup finds no `__slots__` and the answer is true. If A
    // sets `__slots__ = ()`, the walk goes on through its bases and answers false once it reaches
    // the named tuple, unless a class on the way lacks `__slots__`.
    const Value own = user_type_of(self);
    if (own.same_payload(cls)) return false;
    if (!own.as<ClassObject>()->dict.find(SYM___slots__)) return true;
    for (const Value& k : own.as<ClassObject>()->mro_rest) {
        // The walk stops at the named tuple, so classes after it in the MRO have no say. The kind
        // test below is needed because an entry may be something other than a ClassObject.
        if (k.same_payload(cls)) return false;
        if (k.is(Kind::Class) && !k.as<ClassObject>()->dict.find(SYM___slots__)) return true;
    }
    return false;
}

// Fields cannot be rebound; other attributes only where the instance has a dict.
Result<Value> store(const Value& cls, const Value& self, const Value& name,
                    std::optional<Value> v) {
    if (!name.is(Kind::String))
        return value::raise_error(Exc::TypeError, "attribute name must be string");
    // `v` holds the new value for a set and is empty for a delete. Fields are tested before
    // has_attribute_dict, so a subclass whose instances take other attributes still cannot change
    // a field.
    for (const DataclassField& f : fields_of(cls)) {
        if (symbol_text(f.name) == value::str_view(name))
            return value::raise_error(Exc::AttributeError,
                                      v ? "can't set attribute" : "can't delete attribute");
    }
    if (has_attribute_dict(cls, self)) {
        const Symbol s = str_symbol(name);
        if (v)
            QV_TRY(object_set_attribute(self, s, std::move(*v)));
        else
            QV_TRY(object_delete_attribute(self, s));
        return Value();
    }
    return value::raise_error(
        Exc::AttributeError,
        fill("'{}' object has no attribute '{}'", value::type_name(self), value::str_view(name)));
}

} // namespace

Result<Value> tuple_getter_class() {
    Value cls = QV_TRY(modules::library::library_definition("collections._tuplegetter",
                                                            "_tuplegetter", TUPLE_GETTER));
    ClassObject& c = *cls.as<ClassObject>();
    // This records the getter class's version the first time it is handed out; 0 stands for not
    // yet recorded. field_getter_field compares the two, so a later change of version turns its
    // shortcut off.
    if (c.field_getter_version == 0) c.field_getter_version = c.version;
    return cls;
}

// Tells which field a getter would read from `instance`, without running the Python `__get__`. An
// empty result means the shortcut does not apply and the read must go the ordinary way. `getter`
// must already be an instance of a class, as neither cast is checked.
std::optional<Symbol> field_getter_field(const Value& getter, const Value& instance) {
    const auto& g = *getter.as<value::InstanceObject>();
    const ClassObject& gc = *g.cls.as<ClassObject>();
    if (gc.field_getter_version != gc.version || gc.field_getter_version == 0) return std::nullopt;
    const Value cls = named_tuple_class(instance);
    const Value* index = g.attrs.find(SYM__index);
    // `_index` is an ordinary attribute of the getter, so it may be absent or hold something other
    // than an int.
    if (cls.is_none() || !index || !index->is(Kind::Int)) return std::nullopt;
    const std::vector<DataclassField>& fields = fields_of(cls);
    const std::int64_t i = index->int_value();
    // A getter can meet an instance of a different named tuple: one with index 2 from a
    // three-field class has no field in a two-field instance. When the index does fit, the name
    // comes from the instance's class, which matches `instance[self._index]`.
    if (i < 0 || static_cast<std::uint64_t>(i) >= fields.size()) return std::nullopt;
    return fields[static_cast<std::size_t>(i)].name;
}

// The pointer leads into the instance's own attribute map, so use it before that map can change.
// Null covers both a shortcut that does not apply and a field with no stored attribute.
const Value* field_getter_read(const Value& getter, const Value& instance) {
    const std::optional<Symbol> field = field_getter_field(getter, instance);
    return field ? instance.as<value::InstanceObject>()->attrs.find(*field) : nullptr;
}

// Gives the class itself when it is flagged, else the first flagged class in its MRO, which is how
// an instance of a subclass finds its field list. None is the answer for anything else, a plain
// tuple included.
Value named_tuple_class(const Value& v) {
    if (!v.is(Kind::Instance)) return Value();
    const Value& cls = v.as<value::InstanceObject>()->cls;
    if (cls.as<ClassObject>()->named_tuple) return cls;
    for (const Value& base : cls.as<ClassObject>()->mro_rest)
        if (base.is(Kind::Class) && base.as<ClassObject>()->named_tuple) return base;
    return Value();
}

Result<void> check_field_name(std::string_view name) {
    if (!name.starts_with('_')) return {};
    std::string text = "Field names cannot start with an underscore: ";
    QV_TRY(value::write_repr(text, QV_TRY(value::make_str(name))));
    return value::raise_error(Exc::ValueError, text);
}

Result<void> make_named_tuple(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    for (std::string_view name : PROHIBITED) {
        Symbol s;
        // The name is looked up, not interned: one that was never made a symbol cannot be a key of
        // the class dict, so there is nothing to refuse.
        if (state::current().symbols.find(name, s) && c.dict.find(s))
            return value::raise_error(Exc::AttributeError,
                                      fill("Cannot overwrite NamedTuple attribute {}", name));
    }
    std::vector<DataclassField> fields;
    StepNames taken;
    // Stays empty until a field with a default is seen, and then names that field for the message.
    // With `x: int = 0` followed by `y: int`, y is refused as "Non-default namedtuple field y
    // cannot follow default field x".
    std::string_view first_default;
    if (const Value* ann = c.dict.find(SYM___annotations__); ann && ann->is(Kind::Dict)) {
        const Value table = *ann;
        const value::DictBody& d = *value::dict_body(table);
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(d, pos, e)) {
            if (!e->key.is(Kind::String)) continue;
            if (is_annotation_of(e->value, "typing.ClassVar"))
                return value::raise_error(Exc::TypeError, fill("{} is not valid as type argument",
                                                               value::name_text(e->value)));
            DataclassField f;
            f.name = taken.take(e->key);
            QV_TRY(check_field_name(symbol_text(f.name)));
            // `y: int = 5` leaves 5 in the class dict under y, which is where the default comes
            // from. It is copied now because build_named_tuple puts the field's getter under the
            // same name.
            if (const Value* dflt = c.dict.find(f.name)) {
                f.default_value = *dflt;
                f.has_default = true;
                if (first_default.empty()) first_default = symbol_text(f.name);
            } else if (!first_default.empty()) {
                return value::raise_error(
                    Exc::TypeError,
                    fill("Non-default namedtuple field {} cannot follow default field {}",
                         symbol_text(f.name), first_default));
            }
            fields.push_back(std::move(f));
        }
    }
    return build_named_tuple(cls, std::move(fields));
}

// The steps depend on their order: the names and defaults are collected from `fields` first, then
// the list moves into the class, and the getters are added after that. An error part way returns
// at once and leaves the class with what was already set.
Result<void> build_named_tuple(const Value& cls, std::vector<DataclassField> fields) {
    ClassObject& c = *cls.as<ClassObject>();
    std::vector<Value> names;
    Value defaults = QV_TRY(value::make_dict());
    for (const DataclassField& f : fields) {
        Value name = QV_TRY(value::make_str(symbol_text(f.name)));
        if (f.has_default)
            QV_TRY(value::dict_set(*value::dict_body(defaults), name, f.default_value));
        names.push_back(std::move(name));
    }
    // The fields' names, read from data, live as long as the class.
    for (const DataclassField& f : fields) value::hold_class_record_name(c, f.name);
    // `fields` is spent after this move, so the code below reads c.dataclass_fields instead.
    c.dataclass_fields = std::move(fields);
    c.named_tuple = true;
    for (std::string_view m : METHODS) QV_TRY(add_generated_method(cls, m));
    const Symbol make = state::current().symbols.intern("_make");
    // The class method wrapper is what makes `self` in call_named_tuple_method the class `_make`
    // was called on, so a subclass's `_make` builds the subclass.
    if (!c.dict.find(make))
        QV_TRY(class_set_attribute(
            cls, make,
            QV_TRY(value::make_method_wrapper(value::DescriptorKind::ClassMethod,
                                              QV_TRY(value::make_generated_method(cls, make))))));
    QV_TRY(class_set_attribute(cls, SYM___new__,
                               QV_TRY(value::make_method_wrapper(
                                   value::DescriptorKind::StaticMethod,
                                   QV_TRY(value::make_generated_method(cls, SYM___new__))))));
    QV_TRY(add_field_getters(cls));
    if (!c.dict.find(SYM___slots__))
        QV_TRY(class_set_attribute(cls, SYM___slots__, QV_TRY(value::make_tuple({}))));
    const Value field_names = QV_TRY(value::make_tuple(std::move(names)));
    QV_TRY(class_set_attribute(cls, state::current().symbols.intern("_fields"), field_names));
    // `__match_args__` shares the tuple of `_fields`, so a class pattern such as `case P(a, b)`
    // matches the fields by position.
    QV_TRY(
        class_set_attribute(cls, state::current().symbols.intern("__match_args__"), field_names));
    QV_TRY(class_set_attribute(cls, state::current().symbols.intern("_field_defaults"),
                               std::move(defaults)));
    // Without a docstring of its own the class documents its signature: "P(x, y)", "O(a,)".
    if (const Value* doc = c.dict.find(SYM___doc__); !doc || doc->is_none()) {
        std::string text = c.name + "(";
        for (std::size_t i = 0; i < c.dataclass_fields->size(); ++i)
            text += fill(i ? ", {}" : "{}", symbol_text((*c.dataclass_fields)[i].name));
        if (c.dataclass_fields->size() == 1) text += ',';
        QV_TRY(class_set_attribute(cls, SYM___doc__, QV_TRY(value::make_str(text + ")"))));
    }
    return {};
}

Result<std::optional<Value>> generated_method_attribute(const Value& cls, Symbol method,
                                                        Symbol name) {
    // `cls` may also be a dataclass, so the named-tuple answers are guarded by c.named_tuple. An
    // empty result means there is no special value for this name, which differs from a None value,
    // the real answer for `__defaults__` when no field has one.
    const ClassObject& c = *cls.as<ClassObject>();
    if (name == SYM___name__) return QV_TRY(value::make_str(symbol_text(method)));
    if (name == SYM___qualname__)
        return QV_TRY(value::make_str(fill("{}.{}", c.qualname, symbol_text(method))));
    // A named tuple's methods are collections' own, but for the __new__ it compiles in a
    // namespace of its own; a dataclass's are compiled in its class's module.
    if (name == SYM___module__) {
        if (!c.named_tuple) return QV_TRY(value::make_str(c.module));
        return QV_TRY(value::make_str(method == SYM___new__ ? fill("namedtuple_{}", c.name)
                                                            : std::string("collections")));
    }
    if (!c.named_tuple || method != SYM___new__ || !c.dataclass_fields) return std::nullopt;
    const auto& fields = *c.dataclass_fields;
    if (name == SYM___doc__) {
        std::string text = fill("Create new instance of {}(", c.name);
        for (std::size_t i = 0; i < fields.size(); ++i)
            text += fill(i ? ", {}" : "{}", symbol_text(fields[i].name));
        if (fields.size() == 1) text += ',';
        return QV_TRY(value::make_str(text + ")"));
    }
    if (symbol_text(name) != "__defaults__") return std::nullopt;
    // make_named_tuple lets no plain field follow one with a default, so the defaults line up with
    // the last parameters, as Python expects of `__defaults__`: for x, y=2, z=3 this gives (2, 3).
    std::vector<Value> defaults;
    for (const DataclassField& f : fields) {
        if (f.has_default) defaults.push_back(f.default_value);
    }
    if (defaults.empty()) return Value();
    return QV_TRY(value::make_tuple(std::move(defaults)));
}

Result<Value> call_named_tuple_method(const Value& cls, std::string_view name, const Value& self,
                                      const Args& args) {
    // A static method: `self` is the class to instantiate.
    if (name == "__new__") return new_instance(cls, self, args);
    if (name == "_replace") {
        if (!args.positional.empty())
            return value::raise_error(
                Exc::TypeError, fill("{}._replace() takes 1 positional argument but {} were given",
                                     cls.as<ClassObject>()->name, args.positional.size() + 1));
        return replace_fields(cls, self, args);
    }
    const auto& pos = args.positional;
    const std::string_view owner = cls.as<ClassObject>()->name;
    if (name == "_make") {
        // A class method: `self` is the class the call was made on. Its one parameter,
        // `iterable`, may be given by keyword.
        const Value* iterable = pos.size() == 1 ? &pos[0] : nullptr;
        for (const Kwarg& k : args.keywords) {
            // Reaching `iterable` when it is already set means it came both by position and by
            // keyword. Keywords are checked before the positional count, so an unknown keyword is
            // reported first even when there are too many positional arguments.
            if (symbol_text(k.name) != "iterable" || iterable)
                return value::raise_error(
                    Exc::TypeError,
                    symbol_text(k.name) == "iterable"
                        ? fill("{}._make() got multiple values for argument 'iterable'", owner)
                        : fill("{}._make() got an unexpected keyword argument '{}'", owner,
                               symbol_text(k.name)));
            iterable = &k.value;
        }
        if (pos.size() > 1)
            return value::raise_error(
                Exc::TypeError, fill("{}._make() takes 2 positional arguments but {} were given",
                                     owner, pos.size() + 1));
        if (!iterable)
            return value::raise_error(
                Exc::TypeError,
                fill("{}._make() missing 1 required positional argument: 'iterable'", owner));
        std::vector<Value> values = QV_TRY(collect(*iterable));
        // The count must match exactly, and defaults do not fill a short iterable: `_make([1])` on
        // P(x, y=2) raises "Expected 2 arguments, got 1".
        if (values.size() != fields_of(cls).size())
            return value::raise_error(Exc::TypeError, fill("Expected {} arguments, got {}",
                                                           fields_of(cls).size(), values.size()));
        // The tuple is made directly, as tuple.__new__ makes it: a subclass's own __new__ and
        // __init__ do not run.
        return new_instance(cls, self, Args{values, {}});
    }
    // The methods the builder writes in Python count as its functions do; the others are
    // tuple's.
    const bool own = name == "__repr__" || name == "_asdict" || name == "__getnewargs__";
    // `n` is the number of arguments after `self`. The wording for tuple's methods counts `self`
    // as well: `__len__` with n = 0 "takes 1 positional argument", and `__getitem__` with n = 1
    // "takes 2 positional arguments".
    auto expect = [&](std::size_t n) -> Result<void> {
        if (pos.size() == n && args.keywords.empty()) return {};
        if (own && !args.keywords.empty())
            return value::raise_error(Exc::TypeError,
                                      fill("{}.{}() got an unexpected keyword argument '{}'", owner,
                                           name, symbol_text(args.keywords[0].name)));
        if (own)
            return value::raise_error(Exc::TypeError,
                                      fill("{}.{}() takes 1 positional argument but {} were given",
                                           owner, name, pos.size() + 1));
        return value::raise_error(
            Exc::TypeError, fill("{}() takes {} positional argument{}", name, n + 1, n ? "s" : ""));
    };
    if (name == "__setattr__" || name == "__delattr__") {
        // This check has to come before pos[0] and pos[1] are read below.
        QV_TRY(expect(name == "__setattr__" ? 2 : 1));
        return store(cls, self, pos[0],
                     name == "__setattr__" ? std::optional<Value>(pos[1]) : std::nullopt);
    }
    if (name == "__getitem__" && pos.size() == 1 && args.keywords.empty() && pos[0].is(Kind::Int)) {
        // An item by int position is the field itself: no tuple of them is made.
        const std::vector<DataclassField>& fields = fields_of(cls);
        const auto n = static_cast<std::int64_t>(fields.size());
        std::int64_t i = pos[0].int_value();
        // A negative index counts from the end: -1 with two fields becomes 1. An index still out
        // of range, such as -3 becoming -1, falls through to get_item on the tuple, as does any
        // index that is not an int.
        if (i < 0) i += n;
        if (i >= 0 && i < n && self.is(Kind::Instance)) {
            if (const Value* v = self.as<value::InstanceObject>()->attrs.find(
                    fields[static_cast<std::size_t>(i)].name))
                return *v;
        }
    }
    const Value items = QV_TRY(as_tuple(cls, self));
    if (name == "__repr__" || name == "__hash__" || name == "__len__" || name == "__iter__" ||
        name == "_asdict" || name == "__getnewargs__") {
        QV_TRY(expect(0));
        if (name == "__getnewargs__") return items;
        // Hashing the tuple of fields gives P(1, 2) the hash of (1, 2), which must hold because
        // `__eq__` calls them equal. A field that cannot be hashed makes the call fail.
        if (name == "__hash__") return Value::from_int(QV_TRY(value::hash_value(items)));
        if (name == "__len__") return Value::from_int(std::int64_t(fields_of(cls).size()));
        if (name == "_asdict") return as_dict(cls, self);
        if (name == "__iter__") {
            const auto span = value::tuple_items(items);
            // The iterator gets its own copy of the items, so it does not depend on the local
            // tuple.
            return value::make_lazy(value::LazyKind::TupleIterator,
                                    std::vector<Value>(span.begin(), span.end()));
        }
        // The name is that of the instance's own type, so a subclass A of P prints as A(x=1, y=2).
        std::string out = std::string(value::type_name(self)) + "(";
        const auto span = value::tuple_items(items);
        // A copy: the items' __repr__ is user code.
        const std::vector<DataclassField> fields = fields_of(cls);
        for (std::size_t i = 0; i < span.size(); ++i) {
            if (i) out += ", ";
            out += symbol_text(fields[i].name);
            out += '=';
            QV_TRY(value::write_repr(out, span[i]));
        }
        out += ')';
        return value::make_str(out);
    }
    QV_TRY(expect(1));
    if (name == "__getitem__") return get_item(items, pos[0]);
    auto other = QV_TRY(other_tuple(pos[0]));
    // NotImplemented lets Python try the other operand's method before it settles the comparison.
    if (!other) return Value::not_implemented();
    if (name == "__eq__") return Value::from_bool(QV_TRY(value::values_equal(items, *other)));
    // `__ge__` has no test of its own and takes the last branch. The order is that of tuples,
    // decided by the first items that differ: P(1, 5) < (2, 0) holds because 1 < 2.
    const ast::CmpOp op = name == "__lt__"   ? ast::CmpOp::Lt
                          : name == "__le__" ? ast::CmpOp::LtE
                          : name == "__gt__" ? ast::CmpOp::Gt
                                             : ast::CmpOp::GtE;
    return compare_op(op, items, *other);
}

} // namespace quorvane::eval::classes
