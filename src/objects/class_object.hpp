// User classes, their instances and enum members. Kinds that name a class hold the class object
// itself, never a name to look up, so two classes of one name stay distinct.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/dunder_table.hpp"
#include "objects/error.hpp"
#include "objects/exception_kind.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::ast {
struct Attribute;
} // namespace quorvane::ast

namespace quorvane::value {

// A dataclass field.
struct DataclassField {
    Symbol name;
    Value default_value; // meaningful when has_default
    Value default_factory;
    Value metadata; // the mapping given to field(); None without one
    bool has_default = false;
    bool has_factory = false;
    bool init = true;
    bool repr = true;
    bool compare = true;
    bool hash_field = true;
    bool kw_only = false;
    bool init_only = false; // an InitVar
    // The attribute site the generated methods read and write the field through, so their
    // accesses take the inline caches compiled code takes; made at first use, shared by the
    // copies a derived dataclass inherits.
    mutable std::shared_ptr<ast::Attribute> site;
};

// The lookups along a class's MRO answered so far, direct-mapped by symbol id (see
// eval/class_lookup): `entry` points into the namespace of the class itself (`owner` -1) or
// of its MRO entry `owner`, or is null for a name no class defines. Valid while `version`
// equals the class's version.
struct MroCache {
    struct Slot {
        std::uint32_t key = 0; // the symbol id plus one; 0 for an empty slot
        std::int32_t owner = -1;
        const Value* entry = nullptr;
    };
    static constexpr std::uint32_t SLOTS = 64;
    std::uint64_t version = 0;
    Slot slots[SLOTS];
};

// A user class (kind `Class`).
struct ClassObject : Object {
    std::string name;
    Symbol name_symbol;
    std::string qualname;
    std::string module = "__main__";
    std::vector<Value> bases; // Class values (builtin bases by `builtin_base`)
    // The method resolution order after the class itself (Class values): the class does not
    // hold a reference to itself.
    std::vector<Value> mro_rest;
    // The class namespace in definition order: functions, property, staticmethod and
    // classmethod objects and every other class attribute, as CPython's class __dict__.
    AttrMap dict;
    // The dict behind the read-only views vars() gives of the namespace, made at the first
    // vars() and kept equal to `dict` by every later change; None until then.
    Value vars_dict;
    // The mapping __dataclass_fields__ gives, made at its first read, so every read gives the
    // same one; None until then.
    Value fields_mapping;
    Value metaclass; // None, or a Class deriving from type
    // The builtin type the class derives from ("Exception", "int", "dict", ...); empty when
    // none.
    std::string builtin_base;
    // The builtin exception classes along the MRO, decided once per class (by the bases that
    // join several lines of them, as class E(ValueError, KeyError), or at the first use from
    // `builtin_base`); `exception_mro_known` is false until then. Empty for a class deriving
    // from no exception.
    mutable std::vector<Exc> exception_mro;
    mutable bool exception_mro_known = false;
    // The builtin exception class `builtin_base` names, plus one (0 for none), decided at the
    // first use; -1 until then.
    mutable std::int32_t builtin_exc = -1;
    // The abstract base classes of collections.abc and typing named among the bases.
    std::vector<std::string> abc_bases;
    // The builtin type (list, int, collections.deque, ...) whose values its instances extend,
    // None when they extend none: a BuiltinName or a ModuleFunction.
    Value body_type;
    std::optional<EnumKind> enum_kind;
    std::vector<Value> enum_members; // EnumMember values in definition order
    // The members by value, a dict as CPython's _value2member_map_: each member under the value
    // it was made with (an alias under its member's), and each flag combination that is no
    // member once made, so equal ones are identical and a lookup by value is one hash. Members of
    // unhashable values are left out. None for a class that is no enum.
    Value enum_index;
    // The dict _member_map_ gives (and __members__ views), made with the members: an enum's
    // members and aliases are fixed once it is made. None for a class that is no enum.
    Value member_map;
    // The list _member_names_ gives, made at its first read (the names are fixed with the
    // members), and the dict _value2member_map_ gives: a copy of enum_index, which the lookups
    // trust, made at its first read and brought up to the flag combinations made since at each
    // read after (value_map_synced: the position in enum_index the copy has reached).
    mutable Value member_names;
    mutable Value value_map;
    mutable std::size_t value_map_synced = 0;
    // Every bit a Flag class's members use, taken when its members are made.
    std::int64_t flag_mask = 0;
    std::vector<Symbol> annotations; // annotated class-level names in order
    std::optional<std::vector<DataclassField>> dataclass_fields;
    std::vector<Symbol> slot_names;
    std::vector<Symbol> abstract_methods;
    // The frozenset __abstractmethods__ gives, made at its first read; None until then and once
    // abstract_methods changes.
    mutable Value abstract_set;
    // The user classes of the _abc_registry list ABCMeta.register keeps in the namespace, by
    // address (a Dict, or None), made from the first `abc_indexed` entries of the list: made
    // again when the list is shorter than that.
    Value abc_index;
    std::size_t abc_indexed = 0;
    // Counted names (see SymbolTable) the record keeps outside its namespace, given as data (a
    // slot's, a field's): one hold each while the class lives.
    std::vector<Symbol> held_names;
    bool has_slots = false;
    bool frozen = false;
    bool order = false;
    bool total_ordering = false;
    bool is_generic = false;
    bool named_tuple = false; // a typing.NamedTuple class: `dataclass_fields` are its fields
    bool enum_mixin = false;  // an enum deriving from str or int besides Enum
    std::unique_ptr<MroCache> mro_cache; // made by the first lookup
    // The special methods operators and builtins call, made by the first such call.
    std::unique_ptr<DunderTable> dunders;
    // Which of a few special methods some class of the MRO defines (see eval/class_lookup's
    // special_flags), valid while `flags_version` equals `version`.
    std::uint64_t flags_version = 0;
    std::uint32_t special_flags = 0;
    // The __init__ function that calling the class runs on a plain instance when no __new__ is
    // on the MRO (see eval/instances), or null; valid while `init_version` equals `version`.
    std::uint64_t init_version = 0;
    const Value* plain_init = nullptr;
    // Whether calling the class makes its exception as BaseException's __new__ does, with the
    // arguments as they are (see eval/instances), valid while `exception_version` equals
    // `version`.
    std::uint64_t exception_version = 0;
    bool plain_exception = false;
    // For the class of named-tuple field getters: its version when it was made. While the class
    // keeps it, reading a field through a getter takes the instance's field directly.
    std::uint64_t field_getter_version = 0;
    // Names the class and the state of every namespace on its MRO, unique in the process: taken
    // afresh when the namespace or the MRO of the class or of one of its bases changes, so a
    // cache tagged with it holds what lookups along the MRO find (and may outlive the class).
    std::uint64_t version = 0;
    // The links that let a change of a base renew its subclasses' versions, by address: the
    // classes with this one on their MRO, and the classes whose `subclasses` name this one.
    // Each side's destructor removes itself from the other's list.
    std::vector<ClassObject*> subclasses;
    std::vector<ClassObject*> linked_bases;
    // How many attributes the last instance made by a plain __init__ ended with: room for them
    // is made when the next one is created, so its map grows once.
    std::uint32_t instance_attrs = 0;

    ClassObject() : Object(ObjType::Class) {}
    ~ClassObject();
    ClassObject(const ClassObject&) = delete;
    ClassObject& operator=(const ClassObject&) = delete;
};

// Takes `c` out of its bases' lists of subclasses and its subclasses' lists of bases: when it is
// freed, or dropped to be freed in pieces, so no walk over those lists reaches it.
void detach_class_links(ClassObject& c);

// A version no class holds yet.
std::uint64_t fresh_class_version();
// Tells the lookup caches that the namespace or the MRO of `c` changed: `c` joins the
// subclass lists of the classes on its MRO (once), and it and every subclass take fresh
// versions.
void class_namespace_changed(ClassObject& c);

// An instance of a user class. Its attribute map is its identity.
struct InstanceObject : Object {
    Value cls; // a Class
    AttrMap attrs;
    // The builtin value it extends when its class derives from a builtin type (see
    // `ClassObject::body_type`); None otherwise.
    Value body;
    // Its id() number once one was handed out (0 before): instances are hashed by identity
    // often, so the number lives here rather than in the heap's table of ids.
    std::uint64_t id = 0;
    // The dict vars() gave: the instance's attributes as a dict, kept in step with `attrs` both
    // ways from then on; None until vars() asks for it.
    Value vars;
    InstanceObject() : Object(ObjType::Instance) {}
    ~InstanceObject();
};

// A member of a user enum class.
struct EnumMemberObject : Object {
    Value cls;
    std::string name;
    Value value;
    AttrMap attrs; // what the class's __init__ or later code set on the member
    EnumKind enum_kind = EnumKind::Plain;
    std::int64_t name_hash = 0; // the hash of `name`, valid with OBJ_HASHED
    EnumMemberObject() : Object(ObjType::EnumMember) {}
};

// Whether `v` is a member of the enum class `cls` (an alias of one among its namespace's
// entries); a member of another enum kept there as a plain attribute is not.
inline bool is_member_of(const Value& v, const Value& cls) {
    return v.is(Kind::EnumMember) && v.as<EnumMemberObject>()->cls.same_payload(cls);
}

// Each maker charges the memory account first.
Result<Value> make_class(std::string name, Symbol name_symbol);
// An instance of `cls`, its attribute map with room for `attrs_room` attributes.
Result<Value> make_instance(const Value& cls, std::uint32_t attrs_room = 0);
Result<Value> make_enum_member(const Value& cls, std::string name, Value value, EnumKind kind);
// Sets or removes an instance attribute, keeping the charge: the attribute name's length plus
// the inline size of the value.
Result<void> instance_set_attr(InstanceObject& inst, Symbol name, Value v);
bool instance_remove_attr(InstanceObject& inst, Symbol name);
// instance_set_attr of a name the instance does not hold.
Result<void> instance_add_attr(InstanceObject& inst, Symbol name, Value v);
// vars(inst): the dict of its attributes but its slots (see objects/slots.hpp), the same one at
// each call.
Result<Value> instance_vars(InstanceObject& inst);
// What a change of an instance's vars() dict does to its attributes: the str `key` bound to
// `*v`, or unbound when `v` is null; other keys, and slots' names, name no attribute.
Result<void> instance_vars_changed(InstanceObject& inst, const Value& key, const Value* v);
// The dict no longer speaks for `inst` (it is being freed or its vars() dict is let go).
void detach_vars(InstanceObject& inst);
// The class of an Instance, EnumMember or user Exception (null for other values).
const ClassObject* user_class_of(const Value& v);

} // namespace quorvane::value
