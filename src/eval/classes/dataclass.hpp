// Dataclasses: a class turned into one by its annotated fields, and the methods the class
// runtime provides for it (__init__, __repr__, __eq__, the order methods, __hash__, and the
// __setattr__ and __delattr__ of frozen classes), held in the class namespace as generated
// methods so every lookup along the MRO finds them as it finds user methods.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::value {
struct DataclassField;
} // namespace quorvane::value

namespace quorvane::eval::classes {

struct DataclassOptions {
    bool init = true;
    bool repr = true;
    bool eq = true;
    bool order = false;
    bool unsafe_hash = false;
    bool frozen = false;
    bool kw_only = false;
    bool match_args = true;
    bool slots = false;
};

// Makes `cls` a dataclass: its fields from the bases' and its own annotations, the generated
// methods it does not define itself. Returns the class.
Result<Value> make_dataclass(const Value& cls, const DataclassOptions& options);
// Binds the arguments of a call to the init fields of `cls` as a generated __init__ does
// (`label` names the method in messages): each field's value, its default or the result of
// its factory; none for a field left unset.
Result<std::vector<std::optional<Value>>>
bind_field_arguments(const Value& cls, std::string_view label, const Args& args);
// Adds the generated method `name` unless the class defines it itself.
Result<void> add_generated_method(const Value& cls, std::string_view name);
// Calls a generated method; the first argument is the receiver.
Result<Value> call_generated_method(const Value& method, const Args& args);
// Calls the generated method `method` on `self` with the arguments after it.
Result<Value> call_generated(const Value& method, const Value& self, const Args& args);

// dataclasses.MISSING: what a Field holds for a default or factory not given.
Result<Value> missing_sentinel();
// dataclasses.KW_ONLY, the one instance of dataclasses._KW_ONLY_TYPE.
Result<Value> kw_only_sentinel();

// The class of a dataclass's __dataclass_params__ (the options it was made with).
Result<Value> params_class();
// dataclasses.field(...): a Field value carrying the options given.
// The class of Field values, made once per interpreter.
Result<Value> field_class();
Result<Value> make_field(const Args& args);
bool is_field(const Value& v);
// True for an annotation `marker` or `marker[...]` (typing.ClassVar, dataclasses.InitVar).
bool is_annotation_of(const Value& annotation, std::string_view marker);
// `__dataclass_fields__` of a dataclass or of a class deriving from one: its fields by name
// (made on each read); nothing for other classes.
Result<std::optional<Value>> dataclass_fields_attribute(const Value& cls);
// InitVar(type): the marker InitVar[type] is, with that type as its `type`.
Result<Value> make_init_var(const Args& args);

// A class deriving from typing.NamedTuple: its annotated fields with their defaults, the
// tuple behaviour as generated methods, _fields and _field_defaults.
Result<void> make_named_tuple(const Value& cls);
// Makes `cls` a named tuple of `fields` (names checked by the caller).
Result<void> build_named_tuple(const Value& cls, std::vector<value::DataclassField> fields);
// The class of the field descriptors on named-tuple classes ("collections._tuplegetter").
Result<Value> tuple_getter_class();
// The named-tuple class an instance's class is or derives from; None for other values.
Value named_tuple_class(const Value& v);
// `getter.__get__(instance)` for a named-tuple field getter read through a named-tuple instance,
// taken without running the getter's code; null when the getter's class was changed or either
// side is of another kind, for the general protocol.
const Value* field_getter_read(const Value& getter, const Value& instance);
// The field that field_getter_read reads; nothing where it gives null for the general protocol.
std::optional<Symbol> field_getter_field(const Value& getter, const Value& instance);
// A field name starting with an underscore is refused.
Result<void> check_field_name(std::string_view name);
Result<Value> call_named_tuple_method(const Value& cls, std::string_view name, const Value& self,
                                      const Args& args);
// The function attributes of a generated method `method` of class `cls`: __name__,
// __qualname__ and, for a named tuple's __new__, the __doc__ and __defaults__ CPython's
// builder gives it; nothing for other names.
Result<std::optional<Value>> generated_method_attribute(const Value& cls, Symbol method,
                                                        Symbol name);
// dataclasses.fields(): one Field value per field of the dataclass `cls`.
Result<Value> field_values(const Value& cls);

} // namespace quorvane::eval::classes
