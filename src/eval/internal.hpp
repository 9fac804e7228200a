// The evaluator's steps shared between its files.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "eval/eval.hpp"
#include "eval/mapping_read.hpp"
#include "objects/args.hpp"

namespace quorvane::value {
class AttrMap;
struct BoundMethodObject;
} // namespace quorvane::value

namespace quorvane::eval::format {
struct KeptFormat;
}

namespace quorvane::eval {

// The text of an interned name, from the running interpreter's symbol table.
std::string_view symbol_text(Symbol s);

// Items, attributes and slices of builtin values (fast paths, then the builtin semantics).
Result<Value> get_item(const Value& container, const Value& key);
Result<void> set_item(const Value& container, const Value& key, Value v);
Result<void> delete_item(const Value& container, const Value& key);
// `needle in container`, user __contains__ (or iteration) included.
Result<bool> contains(const Value& container, const Value& needle);
// container[b[0]:b[1]:b[2]] and its store, the absent bounds None: a str, list or tuple is
// sliced from the bounds; any other container gets the slice object.
Result<Value> get_slice(const Value& container, Value (&bounds)[3]);
Result<void> set_slice(const Value& container, Value (&bounds)[3], Value v);
Result<Value> get_attribute(const Value& object, Symbol name);
// The same with the name's text at hand (the evaluator reads it from its frame's state).
Result<Value> get_attribute(const Value& object, Symbol name, std::string_view text);
Result<void> set_attribute(const Value& object, Symbol name, std::string_view text, Value v);
Result<void> set_attribute(const Value& object, Symbol name, Value v);
Result<void> delete_attribute(const Value& object, Symbol name);

// Binds `v` to an assignment target (names, attributes, subscripts, unpacking).
Result<void> assign_target(Frame& f, const ast::Expr* target, Value v);
Result<void> delete_target(Frame& f, const ast::Expr* target);
// The errors of unpacking into `t` targets: `n` items were too few, there were more than `t`, or
// starting to iterate the value `v` failed with `start`: "cannot unpack non-iterable" when its
// type cannot be iterated, else `start` itself (an __iter__ that raised, a limit), as CPython's.
EvalError not_enough_values(std::size_t t, std::size_t n);
EvalError too_many_values(std::size_t t);
EvalError cannot_unpack(const Value& v, EvalError start);
// `a, b = v`: the two items of `v`, or the error that unpacking raises.
Result<std::pair<Value, Value>> unpack_pair(const Value& v);
// `target: annotation [= value]`.
Result<void> eval_ann_assign(Frame& f, const ast::AnnAssign* a);
// The value an annotation records: the annotation evaluated, or its text under
// `from __future__ import annotations`.
Result<Value> annotation_value(Frame& f, const ast::Expr* annotation);

// The (key, value) pairs of a mapping, read as `read` says: a dict kind in order, any other
// value through keys() and its items; nothing when the value has no keys().
Result<std::optional<std::vector<std::pair<Value, Value>>>>
mapping_items(const Value& v, MappingRead read = MappingRead::Merge);
// isinstance(v, Mapping).
bool isinstance_mapping(const Value& v);
// The (key, value) pairs `v.items()` gives, as a Python loop over it unpacks them.
Result<std::vector<std::pair<Value, Value>>> items_pairs(const Value& v);
// `a | b` between values of the dict family, and Counter's `+ - &` between two Counters, where
// either is an instance of a class deriving from one and neither class defines the operator
// itself, as CPython runs the types' own operators; nothing for other operands, or when every
// operator declines.
Result<std::optional<Value>> dict_family_binary(ast::Operator op, const Value& a, const Value& b);
// Counter's `+ - | &` as written in Python, reading `a.items()`, `b[elem]`, `b.items()` and
// `elem in a` (an instance's own methods too); NotImplemented when `b` is no Counter.
Result<Value> counter_python_binary(ast::Operator op, const Value& a, const Value& b);
// ChainMap | mapping and mapping | ChainMap as ChainMap's __or__ and __ror__ make them, for
// maps of any kind; nothing when neither operand is a ChainMap or the other is no Mapping.
Result<std::optional<Value>> chainmap_union(const Value& a, const Value& b);
// The value model's hooks for the maps of a ChainMap that are no builtin dicts.
void install_mapping_hooks(state::InterpreterState& s);

// A Slice node as a slice value.
Result<Value> eval_slice(Frame& f, const ast::Slice* s);
// The bounds of the slice node `s`, evaluated as eval_expr evaluates the node (one operation,
// one nesting level), without making the slice object.
Result<void> eval_slice_bounds(Frame& f, const ast::Slice* s, Value (&bounds)[3]);
Result<Value> eval_call(Frame& f, const ast::Call* c);
namespace format {
Result<Value> eval_joined_str(Frame& f, const ast::JoinedStr* j);
Result<Value> eval_formatted_value(Frame& f, const ast::FormattedValue* v);
// A replacement field's value, converted (!r, !s, !a: `conversion` is the letter, -1 for none)
// and formatted with `spec`, appended to `out`.
Result<void> append_formatted(std::string& out, Value v, std::int32_t conversion,
                              std::string_view spec);
// As above, for a field whose constant spec `spec` keeps parsed.
Result<void> append_formatted(std::string& out, Value v, std::int32_t conversion,
                              format::KeptFormat& spec);
// An f-string that is one replacement field is the formatted value itself: for a value of a
// user class with no conversion, what its __format__ (str's, for a str subclass) returns, kept
// as it is; nothing for any other value, whose text the field makes.
Result<std::optional<Value>> lone_field(const Value& v, std::int32_t conversion,
                                        std::string_view spec);
} // namespace format

// def and lambda: a function object for the definition, its defaults evaluated now.
Result<Value> make_function(Frame& f, const void* scope, const ast::Arguments* args, Symbol name,
                            const ast::Stmt* def, const ast::Expr* lambda);

namespace classes {

// Classes: the class statement, instantiation, and members read and written through
// instances, classes and super() objects.
Result<void> eval_class_def(Frame& f, const ast::ClassDef* d);
// `name: T` in a class body: T is evaluated and recorded in the namespace's __annotations__.
Result<void> annotate_in_class(Frame& f, const ast::AnnAssign* a);
// type.__new__: a new class of metaclass `metaclass` (None for type) from its name, bases and
// namespace, with __set_name__ and __init_subclass__ run; `keywords` go to __init_subclass__.
Result<Value> create_class(const Value& metaclass, std::string_view name, std::vector<Value> bases,
                           value::AttrMap ns, Args keywords);
// The same from the values of type(name, bases, dict) or a metaclass's type.__new__.
Result<Value> create_class_from_dict(const Value& metaclass, const Value& name, const Value& bases,
                                     const Value& ns, const Args& keywords);
// A class a module defines ("abc.ABC", "enum.Enum", "enum.auto", ...), made on first use;
// `is_module_class` tells whether `v` is that class.
Result<Value> module_class(std::string_view dotted);
bool is_module_class(const Value& v, std::string_view dotted);
// True for abc.ABCMeta and the metaclasses deriving from it.
bool is_abc_metaclass(const Value& cls);
// The module class whose value `v` is (collections.deque for a deque, itertools.count for a
// count iterator, `type` for a module class itself); nothing for other values.
Result<std::optional<Value>> module_class_of(const Value& v);
// `Class.name` for a module class whose values are of a builtin kind with methods
// (collections.deque.append): the unbound method, or object's __subclasshook__ for any module
// class; nothing for another name or class.
Result<std::optional<Value>> module_class_method(const Value& cls, std::string_view name);
// Enum classes: members made from the namespace when the class is created, lookup by value
// and by name, iteration and length.
Result<void> make_enum_members(const Value& cls);
// Makes the members-by-value index and the flag mask of a class whose members are in place (an
// imported class).
Result<void> index_enum_members(const Value& cls);
// The members and aliases of an enum class by name, in definition order: what _member_map_
// gives, made once its members are.
Result<Value> enum_member_map(const Value& cls);
Result<std::optional<Value>> enum_lookup(const Value& cls, const Args& args);
Result<Value> class_get_item(const Value& cls, const Value& key);
Result<Value> class_iteration(const Value& cls);
Result<std::int64_t> class_length(const Value& cls);
Result<Value> enum_member_attribute(const Value& member, Symbol name);
Result<void> enum_member_set_attribute(const Value& member, Symbol name, Value v);
Result<void> enum_member_delete_attribute(const Value& member, Symbol name);
// AttributeError for rebinding or deleting a member of an enum class; nothing for other names.
Result<void> check_enum_rebinding(const Value& cls, Symbol name, bool deleting);
// Calling a class: the metaclass __call__, else type.__call__ (`type_call`).
Result<Value> instantiate(const Value& cls, const Args& args);
Result<Value> type_call(const Value& cls, const Args& args);
// Calling an instance: its class's __call__.
Result<Value> call_instance(const Value& instance, const Args& args);
// Attribute reads, stores and deletions on instances (and exceptions of user classes): the
// user hooks first, then CPython's generic object routes (`object_*`).
Result<Value> instance_get_attribute(const Value& object, Symbol name);
Result<Value> object_get_attribute(const Value& object, Symbol name);
Result<void> instance_set_attribute(const Value& object, Symbol name, Value v);
Result<void> object_set_attribute(const Value& object, Symbol name, Value v);
Result<void> instance_delete_attribute(const Value& object, Symbol name);
Result<void> object_delete_attribute(const Value& object, Symbol name);
// Attributes of classes: the metaclass's hooks first (`class_get_attribute`,
// `class_store_attribute`, `class_remove_attribute`), then type's routes (`type_*`) with the
// metaclass's data descriptors, then the class's own namespace (`class_set_attribute`,
// `class_delete_attribute`, which the class machinery also uses directly).
Result<Value> class_get_attribute(const Value& cls, Symbol name);
Result<Value> type_get_attribute(const Value& cls, Symbol name);
Result<void> class_store_attribute(const Value& cls, Symbol name, Value v);
Result<void> type_set_attribute(const Value& cls, Symbol name, Value v);
Result<void> class_remove_attribute(const Value& cls, Symbol name);
Result<void> type_delete_attribute(const Value& cls, Symbol name);
Result<void> class_set_attribute(const Value& cls, Symbol name, Value v);
Result<void> class_delete_attribute(const Value& cls, Symbol name);
// fget, setter, __func__ ... of property, staticmethod and classmethod objects.
Result<Value> property_get_attribute(const Value& prop, Symbol name);
// super() without arguments in a method: the running function's __class__ cell and first
// argument; super(C, obj) from the builtin.
Result<Value> eval_super(Frame& f);
Result<Value> make_super_of(const Value& cls, const Value& receiver);
// super(cls): a super object bound to nothing, which its __get__ (or reading it as a class
// attribute through an instance) binds.
Result<Value> make_unbound_super(const Value& cls);
// sup.__get__(obj, type=None): the super object bound to `obj`, or itself when it is bound
// already or `obj` is None.
Result<Value> super_descriptor_get(const Value& sup, const Args& args);
Result<Value> super_get_attribute(const Value& sup, Symbol name);
// The function that `super().name(...)` in frame `f` runs with `receiver` (the method's first
// argument, set here) prepended, when reading the attribute would only bind that function to
// an instance; null otherwise, and then eval_super and the attribute read give the answer.
const Value* super_plain_method(Frame& f, Symbol name, Value& receiver);
// The function that `sup.name(...)` on a super object of an instance runs with the instance
// prepended, when reading the attribute would only bind that function to it; null otherwise.
const Value* super_plain_method(const Value& sup, Symbol name);
// The same for the super object `super(defining, receiver)` would make, made by no one: null
// unless `defining` is a class and `receiver` an instance of it or of a subclass.
const Value* super_plain_method(const Value& defining, const Value& receiver, Symbol name);
// The instance that `sup.__init__(...)` initializes with object.__init__, on a super object of
// an instance that extends no builtin value or of an exception of a user class, when no class
// after the super object's own defines __init__; null otherwise.
const Value* super_object_init(const Value& sup, Symbol name);
// The same for the super object `super(defining, receiver)` would make: true when that call
// reaches object.__init__ on the instance `receiver`.
bool super_object_init(const Value& defining, const Value& receiver, Symbol name);
// The same for `super().name(...)` in frame `f`, where eval_super would make that super
// object: true, with `receiver` set to the method's first argument, when the call reaches
// object.__init__ on it.
bool super_object_init(Frame& f, Symbol name, Value& receiver);
// object.__init__ run on `receiver`: BaseException's for exceptions, the builtin value's for
// instances extending one, else the check that no arguments were given where they count.
Result<Value> object_init(const Value& receiver, const Args& args);
// object.__init__ as `super().__init__(...)` reaches it on `receiver` (see super_object_init):
// on an exception, BaseException's, run as its bound method would run it.
Result<Value> reached_object_init(const Value& receiver, const Args& args);
// The methods of object and type reached by name (`object.__setattr__`, `super().__init__`,
// `type.__new__`) or of properties (`p.setter`): bound methods with no function.
bool has_builtin_class_method(const Value& receiver, Symbol name);
// object's methods beyond its special methods: __init__, __new__, the attribute slots,
// __init_subclass__ and __sizeof__.
bool is_object_method(std::string_view method);
// The __base__ of a class, a builtin type or an exception class; None for object.
Result<Value> class_base(const Value& cls);
// The methods type defines over object's, which a class deriving from type reads unbound.
bool is_type_own_method(std::string_view method);
// type's methods every class reads bound to itself: __instancecheck__, __subclasscheck__ and
// __prepare__.
bool is_metaclass_method(std::string_view method);
bool is_metaclass_method(Symbol name);
bool is_builtin_class_method(const value::BoundMethodObject& m);
Result<Value> call_builtin_class_method(const value::BoundMethodObject& m, const Args& args);
// A method of object or of an exception type read from the type (`object.__hash__`,
// `Exception.__str__`), which takes its receiver as the first argument: stored in a class body,
// it binds to the instance it is read through, as CPython's slot wrappers do.
bool is_unbound_builtin_method(const Value& entry);
// The value model's hooks for the text of user-class values (__repr__, __str__).
void install_class_hooks(state::InterpreterState& s);

} // namespace classes

// The value of a literal.
Result<Value> constant_value(const ast::Constant* c);

} // namespace quorvane::eval
