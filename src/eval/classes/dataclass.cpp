// Dataclasses as CPython's dataclasses module makes them: fields in definition order with the
// bases' first, defaults and default factories, the generated methods and their messages.
#include "eval/classes/dataclass.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/attribute_cache.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass_doc.hpp"
#include "eval/classes/member.hpp"
#include "eval/functions/call.hpp"
#include "eval/in_place.hpp"
#include "eval/internal.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/total_ordering.hpp"
#include "eval/str_symbol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "parser/ast.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::DataclassField;

namespace {

Symbol intern(std::string_view text) {
    return state::current().symbols.intern(text);
}

// Lets fields_of return a reference even for a class that has no field list of its own.
const std::vector<DataclassField> NO_FIELDS;

// The reference leads into the class's current list, which make_dataclass replaces when it runs
// again on the same class. Code that may run user code while walking the fields has to copy the
// list or fetch it anew at each step.
inline const std::vector<DataclassField>& fields_of(const Value& cls) {
    const auto& f = cls.as<ClassObject>()->dataclass_fields;
    return f ? *f : NO_FIELDS;
}

// Replaces a field of the same name where it stands, and appends it otherwise. With x and y from a
// base, and then y and z from the class itself, the order stays x, y, z and y carries the new
// options.
void put_field(std::vector<DataclassField>& fields, DataclassField f) {
    for (DataclassField& existing : fields) {
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    }
    fields.push_back(std::move(f));
}

// The options of a Field value given as the class attribute of a field.
Result<void> read_field(const Value& field, DataclassField& f) {
    const value::AttrMap& attrs = field.as<value::InstanceObject>()->attrs;
    auto flag = [&](std::string_view name, bool& out) {
        // An attribute that is not a bool leaves the option as the caller set it. This matters for
        // kw_only: its default is the MISSING marker, so the value make_dataclass worked out from
        // the class options and a KW_ONLY marker stands.
        if (const Value* v = attrs.find(intern(name)); v && v->is(Kind::Bool))
            out = v->bool_value();
    };
    // Absence is tested by identity with the marker and not by None, because None is a legitimate
    // default value.
    const Value missing = QV_TRY(missing_sentinel());
    if (const Value* v = attrs.find(intern("default")); v && !v->same_payload(missing)) {
        f.default_value = *v;
        f.has_default = true;
    }
    if (const Value* v = attrs.find(intern("default_factory")); v && !v->same_payload(missing)) {
        f.default_factory = *v;
        f.has_factory = true;
    }
    if (const Value* v = attrs.find(intern("metadata")); v && !v->is_none()) f.metadata = *v;
    flag("init", f.init);
    flag("repr", f.repr);
    flag("compare", f.compare);
    flag("kw_only", f.kw_only);
    // Without an explicit bool the hash follows comparison, so this must come after compare has
    // been read. For example, compare=False with hash left at None keeps the field out of the hash
    // as well, while hash=True puts it in.
    if (const Value* v = attrs.find(intern("hash")); v && v->is(Kind::Bool))
        f.hash_field = v->bool_value();
    else
        f.hash_field = f.compare;
    return {};
}

// __slots__ of a dataclass made with slots=True: its own fields, beside the bases' slots, each
// with its member in place of the field's default (which the fields keep).
Result<void> add_slots(const Value& cls, const std::vector<DataclassField>& fields) {
    ClassObject& c = *cls.as<ClassObject>();
    if (c.dict.find(SYM___slots__))
        return value::raise_error(Exc::TypeError, fill("{} already specifies __slots__", c.name));
    std::vector<Value> names;
    std::vector<Symbol> own;
    // The class counts as slotted only if it has no builtin base and each class in its bases has
    // slots. One unslotted base makes has_slots false, although __slots__ and the members are
    // still set below.
    bool bases_slotted = c.builtin_base.empty();
    for (const Value& b : c.bases) {
        const ClassObject& base = *b.as<ClassObject>();
        bases_slotted = bases_slotted && base.has_slots;
        c.slot_names.insert(c.slot_names.end(), base.slot_names.begin(), base.slot_names.end());
    }
    for (const DataclassField& f : fields) {
        // A name that a base already slots gets no second slot. With base slots x and fields x and
        // y, __slots__ becomes ('y',) while slot_names holds x and y. A field inherited from an
        // unslotted dataclass is not in slot_names, so it does get a slot here.
        if (std::find(c.slot_names.begin(), c.slot_names.end(), f.name) != c.slot_names.end())
            continue;
        c.slot_names.push_back(f.name);
        own.push_back(f.name);
        names.push_back(QV_TRY(value::make_str(symbol_text(f.name))));
    }
    c.has_slots = bases_slotted;
    c.dict.set(SYM___slots__, QV_TRY(value::make_tuple(std::move(names))));
    return add_members(cls, own);
}

// A string annotation (`from __future__ import annotations`) names the marker by its text:
// "ClassVar[int]" or "typing.ClassVar[int]", as dataclasses reads it.
bool text_names(std::string_view text, std::string_view marker) {
    // Skips spaces, then takes a run of letters, digits and underscores. It leaves i just past
    // that run, so the caller can look at what follows.
    auto word = [&](std::size_t& i) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        return text.substr(start, i - start);
    };
    std::size_t i = 0;
    const std::string_view first = word(i);
    // Looks past spaces for a dot without moving i. For the marker "typing.ClassVar", the text
    // "typing.ClassVar[int]" gives the words "typing" and "ClassVar" and matches, "ClassVar[int]"
    // matches on the name alone, and "ClassVariable" fails because whole words are compared.
    std::size_t j = i;
    while (j < text.size() && text[j] == ' ') ++j;
    const std::string_view module = marker.substr(0, marker.find('.'));
    const std::string_view name = marker.substr(marker.find('.') + 1);
    if (j < text.size() && text[j] == '.') {
        ++j;
        return first == module && word(j) == name;
    }
    return first == name;
}

// A string annotation is matched by its words, a type by its name. The name must equal the marker
// or go on with '[', so "typing.ClassVar[int]" matches "typing.ClassVar" but a longer name that
// merely begins the same way does not.
bool annotation_is(const Value& annotation, std::string_view marker) {
    if (annotation.is(Kind::String)) return text_names(value::str_view(annotation), marker);
    if (!annotation.is(Kind::Type)) return false;
    const std::string_view name = value::name_text(annotation);
    return name == marker ||
           (name.starts_with(marker) && name.substr(marker.size()).starts_with('['));
}

// Decided by the kind of the value alone. A default is one object shared by the instances that
// take it, so a change made through one instance would show in the others.
bool is_mutable_default(const Value& v) {
    return v.is(Kind::List) || v.is(Kind::Dict) || v.is(Kind::Set);
}

// Looks in the class's own dict, so an inherited method does not stand in the way. If the class
// defines the name itself, refuse_existing chooses between leaving that definition alone and
// raising a TypeError.
Result<void> set_generated(const Value& cls, std::string_view name, bool refuse_existing) {
    ClassObject& c = *cls.as<ClassObject>();
    const Symbol sym = intern(name);
    if (c.dict.find(sym)) {
        if (!refuse_existing) return {};
        return value::raise_error(Exc::TypeError,
                                  fill("Cannot overwrite attribute {} in class {}", name, c.name));
    }
    // The method value carries no code of its own, just the class and the name. call_generated
    // reads both back and picks the behaviour by name.
    return class_set_attribute(cls, sym, QV_TRY(value::make_generated_method(cls, sym)));
}

// The site through which the generated methods access field `f`.
const ast::Attribute* field_site(const DataclassField& f) {
    // The site is made at the first access and then kept on the field, so later accesses go
    // through the same node.
    if (!f.site) [[unlikely]] {
        f.site = std::make_shared<ast::Attribute>();
        f.site->kind = ast::ExprKind::Attribute;
        f.site->attr = f.name;
    }
    return f.site.get();
}

// The values of the fields that take part in comparisons, in order: a few in place, more in a
// vector.
struct FieldValues {
    // Once more has anything in it, it holds all the values and held is no longer read. Readers
    // should therefore go through items(), or test more first as field_tuple does.
    InPlace<Value, 8> held;
    std::vector<Value> more;

    std::span<const Value> items() const { return more.empty() ? held.view() : more; }
};

// Appends the values in field order, choosing fields by hash_field or by compare. InitVar fields
// are passed over because generated_init hands them to __post_init__ and does not store them. The
// field reference must not be used after the read, since that read may replace the list it leads
// into.
Result<void> read_fields(const Value& self, const Value& cls, bool for_hash, FieldValues& out) {
    // The fields are read again at each step: a getter run by a read may make the class a
    // dataclass again.
    for (std::size_t i = 0; i < fields_of(cls).size(); ++i) {
        const DataclassField& f = fields_of(cls)[i];
        if (f.init_only || (for_hash ? !f.hash_field : !f.compare)) continue;
        Value v = QV_TRY(site_get_attribute(self, field_site(f)));
        if (!out.held.full() && out.more.empty()) {
            out.held.push(std::move(v));
            continue;
        }
        // Reached first by the ninth value: the eight held in place move to the vector, and the
        // ninth follows them. Later values find the vector filled and are appended straight to it,
        // so the order is kept.
        if (out.more.empty())
            out.more.assign(std::make_move_iterator(out.held.moving().begin()),
                            std::make_move_iterator(out.held.moving().end()));
        out.more.push_back(std::move(v));
    }
    return {};
}

// The fields that take part in comparisons, as a tuple of the instance's values.
Result<Value> field_tuple(const Value& self, const Value& cls, bool for_hash) {
    FieldValues values;
    QV_TRY(read_fields(self, cls, for_hash, values));
    if (values.more.empty()) return value::make_tuple_moving(values.held.moving());
    return value::make_tuple(std::move(values.more));
}

// One name gives 'a', two give 'a' and 'b', three give 'a', 'b', and 'c', with the comma before
// the last "and" from three names on.
std::string quoted_list(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
        out += fill("'{}'", names[i]);
    }
    return out;
}

} // namespace

// A method that the class defines itself is left in place, without an error.
Result<void> add_generated_method(const Value& cls, std::string_view name) {
    return set_generated(cls, name, false);
}

// Returns one entry per field, in field order, so the caller can pair values with fields by index.
// An entry stays empty when a field outside __init__ has neither a default nor a factory. The
// label is the method name used in the messages. Errors in the arguments are raised before a
// factory runs.
Result<std::vector<std::optional<Value>>>
bind_field_arguments(const Value& cls, std::string_view label, const Args& args) {
    const ClassObject& c = *cls.as<ClassObject>();
    // A copy when a default factory runs: its code may make the class a dataclass again.
    const std::vector<DataclassField>& own = fields_of(cls);
    const bool runs_code =
        std::any_of(own.begin(), own.end(), [](const DataclassField& f) { return f.has_factory; });
    std::vector<DataclassField> kept;
    if (runs_code) kept = own;
    const std::vector<DataclassField>& fields = runs_code ? kept : own;
    // The pointers lead into fields, and index_of below subtracts its data pointer from them, so
    // fields must not be changed or reallocated while they are in use.
    std::vector<const DataclassField*> positional;
    for (const DataclassField& f : fields) {
        if (f.init && !f.kw_only) positional.push_back(&f);
    }
    if (args.positional.size() > positional.size()) {
        // The counts include self. For fields a and b=0, required is 2 and most is 3, so a call
        // with three values reports "takes from 2 to 3 positional arguments but 4 were given".
        std::size_t required = 1;
        for (const DataclassField* f : positional) required += !f->has_default && !f->has_factory;
        const std::size_t most = positional.size() + 1;
        const std::string takes =
            required == most ? fill("{}", most) : fill("from {} to {}", required, most);
        return value::raise_error(Exc::TypeError,
                                  fill("{}.{}() takes {} positional argument{} but {} were given",
                                       c.qualname, label, takes, most == 1 ? "" : "s",
                                       args.positional.size() + 1));
    }
    std::vector<std::optional<Value>> given(fields.size());
    // A position among the arguments is not the index of the field once some fields are skipped.
    // With x, y (init=False) and z, the second argument belongs to z, which has index 2.
    auto index_of = [&](const DataclassField* f) { return std::size_t(f - fields.data()); };
    for (std::size_t i = 0; i < args.positional.size(); ++i)
        given[index_of(positional[i])] = args.positional[i];
    for (const Kwarg& k : args.keywords) {
        // A field with init=False does not match, so naming one in the call is reported as an
        // unexpected keyword.
        std::size_t i = 0;
        while (i < fields.size() && !(fields[i].name == k.name && fields[i].init)) ++i;
        if (i == fields.size())
            return value::raise_error(Exc::TypeError,
                                      fill("{}.{}() got an unexpected keyword argument '{}'",
                                           c.qualname, label, symbol_text(k.name)));
        if (given[i])
            return value::raise_error(Exc::TypeError,
                                      fill("{}.{}() got multiple values for argument '{}'",
                                           c.qualname, label, symbol_text(k.name)));
        given[i] = k.value;
    }
    // Positional and keyword-only names are gathered apart because the message words them
    // differently. The keyword-only ones are reported only when no positional one is missing.
    std::vector<std::string_view> missing, missing_kw;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DataclassField& f = fields[i];
        if (given[i] || !f.init || f.has_default || f.has_factory) continue;
        (f.kw_only ? missing_kw : missing).push_back(symbol_text(f.name));
    }
    if (!missing.empty() || !missing_kw.empty()) {
        const bool kw = missing.empty();
        const auto& names = kw ? missing_kw : missing;
        return value::raise_error(Exc::TypeError,
                                  fill("{}.{}() missing {} required {} argument{}: {}", c.qualname,
                                       label, names.size(), kw ? "keyword-only" : "positional",
                                       names.size() == 1 ? "" : "s", quoted_list(names)));
    }
    // Defaults are filled in last, once the arguments are known to fit, and factories run in field
    // order. Fields with init=False take part too, so their default or factory still gives them a
    // value.
    std::vector<std::optional<Value>> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DataclassField& f = fields[i];
        if (given[i])
            values[i] = std::move(*given[i]);
        else if (f.has_factory)
            values[i] = QV_TRY(functions::call_value(f.default_factory, Args{}));
        else if (f.has_default)
            values[i] = f.default_value;
    }
    return values;
}

namespace {

// The instance's fields stored: by their sites while the class keeps the fields it had when
// the call began, by name otherwise (a store's __setattr__ may make the class a dataclass again).
Result<void> store_field(const Value& cls, const Value& self, const DataclassField* first,
                         std::size_t i, Symbol name, Value v) {
    const ClassObject& c = *cls.as<ClassObject>();
    // On a frozen class the generated __setattr__ would refuse the store, so __init__ goes past it
    // to the plain object store.
    if (c.frozen) return object_set_attribute(self, name, std::move(v));
    const std::vector<DataclassField>& now = fields_of(cls);
    // An unchanged data pointer shows that the class still has the list the caller started with,
    // so index i still means the same field and its site can be used. Otherwise the name, taken
    // before any store, decides.
    if (now.data() == first && i < now.size())
        return site_set_attribute(self, field_site(now[i]), std::move(v));
    return set_attribute(self, name, std::move(v));
}

// The commonest call, decided without building the binding: positional arguments only, each
// field an ordinary init field, the ones not given taking plain defaults. False when the call
// needs the general binding (which also words every error).
Result<bool> init_at_once(const Value& cls, const Value& self, const Args& args) {
    constexpr std::size_t MOST = 16;
    const std::vector<DataclassField>& fields = fields_of(cls);
    const std::size_t n = fields.size();
    // Each return of false comes before the first store, so generated_init can start over with the
    // general binding and store nothing twice.
    if (!args.keywords.empty() || n > MOST || args.positional.size() > n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const DataclassField& f = fields[i];
        if (!f.init || f.kw_only || f.init_only) return false;
        // The fields past the given arguments need a plain default. With x and y=0, a call with
        // one value qualifies, while a call with none is left to the general binding, which
        // reports the missing x.
        if (i >= args.positional.size() && (f.has_factory || !f.has_default)) return false;
    }
    // Names and values taken before any store runs code.
    Symbol names[MOST];
    InPlace<Value, MOST> values;
    for (std::size_t i = 0; i < n; ++i) {
        names[i] = fields[i].name;
        values.push(i < args.positional.size() ? args.positional[i] : fields[i].default_value);
    }
    // Serves as the mark of the list in use, which store_field compares with the class's current
    // one before each store.
    const DataclassField* first = fields.data();
    for (std::size_t i = 0; i < n; ++i)
        QV_TRY(store_field(cls, self, first, i, names[i], std::move(values.moving()[i])));
    return true;
}

// Tries the short path first. Otherwise it binds the arguments, stores the fields one by one and
// collects the InitVar values aside. Both paths end by calling __post_init__ if there is one. The
// short path passes it nothing, since it turns down any class with an InitVar.
Result<Value> generated_init(const Value& cls, const Value& self, const Args& args) {
    if (!QV_TRY(init_at_once(cls, self, args))) {
        // The names as they were before binding: user code run while binding or storing may
        // make the class a dataclass again.
        struct Target {
            Symbol name;
            bool init_only;
        };
        std::vector<Target> targets;
        targets.reserve(fields_of(cls).size());
        for (const DataclassField& f : fields_of(cls)) targets.push_back({f.name, f.init_only});
        // Taken before binding, because a default factory may replace the list. Comparing with a
        // pointer taken afterwards would hide that change from store_field.
        const DataclassField* first = fields_of(cls).data();
        std::vector<std::optional<Value>> values =
            QV_TRY(bind_field_arguments(cls, "__init__", args));
        std::vector<Value> init_only;
        for (std::size_t i = 0; i < targets.size() && i < values.size(); ++i) {
            // InitVar values go to __post_init__ by position, in field order, and are not stored
            // on the instance. One without a value is passed as None so that the later ones keep
            // their places.
            if (targets[i].init_only) {
                init_only.push_back(values[i] ? std::move(*values[i]) : Value());
                continue;
            }
            // A field without a value stays unset, which leaves it to __post_init__ to assign it.
            if (values[i])
                QV_TRY(store_field(cls, self, first, i, targets[i].name, std::move(*values[i])));
        }
        if (const Value* post = find_special(self, SYM___post_init__))
            QV_TRY(call_special(self, Value(*post), SYM___post_init__, Args{init_only, {}}));
        return Value();
    }
    if (const Value* post = find_special(self, SYM___post_init__))
        QV_TRY(call_special(self, Value(*post), SYM___post_init__, Args{}));
    return Value();
}

// As dataclasses' recursive_repr: an instance met again inside its own repr is "...". Each
// level counts as the call CPython's generated __repr__ is.
Result<Value> generated_repr(const Value& cls, const Value& self) {
    cycle::ReprGuard guard(self.object());
    if (!guard.entered()) return value::make_str("...");
    state::InterpreterState& s = state::current();
    const state::CallExit leave{s, QV_TRY(s.enter_call())};
    // Named by the instance's own class, as `self.__class__.__qualname__` names it.
    const Value type = user_type_of(self);
    std::string out = (type.is(Kind::Class) ? type : cls).as<ClassObject>()->qualname + "(";
    bool first = true;
    // Walks a copy, since reading an attribute or writing its repr can run user code that gives
    // the class a new field list.
    for (const DataclassField& f : std::vector<DataclassField>(fields_of(cls))) {
        if (!f.repr || f.init_only) continue;
        if (!first) out += ", ";
        first = false;
        out += symbol_text(f.name);
        out += '=';
        const Value item = QV_TRY(get_attribute(self, f.name));
        // A field may hold another dataclass, whose repr comes back through here, so the nesting
        // follows the depth of the data and each level makes sure of its stack.
        QV_TRY(grow_stack([&] { return value::write_repr(out, item); }));
    }
    out += ')';
    return value::make_str(out);
}

// Answers __eq__ and the four ordering methods by comparing the two instances' values field by
// field, in order. Fields with compare=False take no part.
Result<Value> generated_compare(const Value& cls, Symbol method, const Value& self,
                                const Value& other) {
    // The classes must be the same one. An instance of a subclass yields NotImplemented even when
    // its fields hold equal values, which lets Python try the other operand or fall back.
    const bool same_class = self.is(Kind::Instance) && other.is(Kind::Instance)
                                ? self.as<value::InstanceObject>()->cls.same_payload(
                                      other.as<value::InstanceObject>()->cls)
                                : user_type_of(other).same_payload(user_type_of(self));
    if (!same_class) return Value::not_implemented();
    // The tuples of both instances' fields compare, as the generated method compares them,
    // without the tuples.
    FieldValues a, b;
    // All the values of self are read before any of other, so getters run in that order even if
    // the first pair already decides the result.
    QV_TRY(read_fields(self, cls, false, a));
    QV_TRY(read_fields(other, cls, false, b));
    if (method == SYM___eq__)
        return Value::from_bool(QV_TRY(value::tuple_items_equal(a.items(), b.items())));
    // Any name other than the first three counts as __ge__, so the caller must pass nothing but
    // comparison methods.
    const ast::CmpOp op = method == SYM___lt__   ? ast::CmpOp::Lt
                          : method == SYM___le__ ? ast::CmpOp::LtE
                          : method == SYM___gt__ ? ast::CmpOp::Gt
                                                 : ast::CmpOp::GtE;
    return compare_items(op, a.items(), b.items());
}

// Serves both __setattr__ and __delattr__ of a frozen class. The caller has already checked the
// argument count, so positional[1] exists whenever assign is true.
Result<Value> frozen_refusal(const Value& cls, const Value& self, const Value& name, bool assign,
                             const Args& args) {
    if (!name.is(Kind::String))
        return value::raise_error(Exc::TypeError, "attribute name must be string");
    StepNames taken;
    const Symbol sym = taken.take(name);
    bool is_field_name = false;
    for (const DataclassField& f : fields_of(cls)) is_field_name = is_field_name || f.name == sym;
    // An instance of exactly this class refuses every name, while an instance of a subclass
    // refuses just the fields. If a plain subclass B derives from a frozen A with field x, then
    // b.x = 1 raises and b.y = 1 goes on to the ordinary store.
    if (user_type_of(self).same_payload(cls) || is_field_name)
        return value::raise_error(Exc::FrozenInstanceError,
                                  quorvane::fill("cannot {} field '{}'",
                                                 assign ? "assign to" : "delete",
                                                 value::str_view(name)));
    if (assign) {
        QV_TRY(object_set_attribute(self, sym, args.positional[1]));
    } else {
        QV_TRY(object_delete_attribute(self, sym));
    }
    return Value();
}

Result<void> set_params(const Value& cls, const DataclassOptions& o) {
    // Passed by position, so the order must stay that of the parameters of
    // _DataclassParams.__init__.
    const Value made[] = {Value::from_bool(o.init),        Value::from_bool(o.repr),
                          Value::from_bool(o.eq),          Value::from_bool(o.order),
                          Value::from_bool(o.unsafe_hash), Value::from_bool(o.frozen)};
    const Value params = QV_TRY(functions::call_value(QV_TRY(params_class()), Args{made, {}}));
    QV_TRY(
        class_set_attribute(cls, state::current().symbols.intern("__dataclass_params__"), params));
    return {};
}

} // namespace

// Works on the class in place and returns it. The fields are merged from the bases and the
// annotations and checked, then the class attributes derived from them are set. The field list is
// installed next, and the generated methods are added on top of it.
Result<Value> make_dataclass(const Value& cls, const DataclassOptions& o) {
    if (!cls.is(Kind::Class)) {
        // As in CPython, a value without a module fails at reading it.
        QV_TRY(get_attribute(cls, SYM___module__));
        return value::raise_error(Exc::TypeError, "dataclass() should be called on a class");
    }
    ClassObject& c = *cls.as<ClassObject>();
    std::vector<DataclassField> fields;
    // Goes from the most distant class to the nearest, so a nearer base replaces what a farther
    // one said about the same field, while the field keeps the place of its first appearance.
    for (auto it = c.mro_rest.rbegin(); it != c.mro_rest.rend(); ++it) {
        const ClassObject& base = *it->as<ClassObject>();
        // Named tuples carry a field list too, but their fields are not dataclass fields and must
        // not be inherited as such.
        if (!base.dataclass_fields || base.named_tuple) continue;
        if (base.frozen != o.frozen)
            return value::raise_error(Exc::TypeError, o.frozen
                                                          ? "cannot inherit frozen dataclass from "
                                                            "a non-frozen one"
                                                          : "cannot inherit non-frozen dataclass "
                                                            "from a frozen one");
        for (const DataclassField& f : *base.dataclass_fields) put_field(fields, f);
    }
    if (const Value* ann = c.dict.find(SYM___annotations__); ann && ann->is(Kind::Dict)) {
        // The loop sets and deletes attributes of the class, and ann points into the map that
        // holds them. The walk therefore goes through a value of its own.
        const Value table = *ann;
        const value::DictBody& d = *value::dict_body(table);
        std::size_t pos = 0;
        const value::DictEntry* e;
        bool seen_kw_only = false;
        while (value::dict_next(d, pos, e)) {
            if (!e->key.is(Kind::String)) continue;
            // Tested before a field is built, so a ClassVar gets no place in __init__, the repr or
            // comparisons, and its class value stays as it is.
            if (annotation_is(e->value, "typing.ClassVar")) continue;
            // Fields after a KW_ONLY pseudo-field are keyword-only.
            if (e->value.same_payload(QV_TRY(kw_only_sentinel())) ||
                annotation_is(e->value, "dataclasses.KW_ONLY")) {
                if (seen_kw_only)
                    return value::raise_error(Exc::TypeError,
                                              "'KW_ONLY' can only be used once per class");
                seen_kw_only = true;
                continue;
            }
            DataclassField f;
            f.name = class_record_symbol(c, e->key);
            // Set before read_field, so an explicit kw_only=False on one field overrides both the
            // class option and a KW_ONLY marker above it.
            f.kw_only = o.kw_only || seen_kw_only;
            f.init_only = annotation_is(e->value, "dataclasses.InitVar");
            if (const Value* dflt = c.dict.find(f.name)) {
                if (is_field(*dflt)) {
                    const Value field = *dflt;
                    QV_TRY(read_field(field, f));
                    // The Field object must not remain as the class attribute. The default takes
                    // its place, or, without one, the attribute is removed so that reading it on
                    // the class does not yield the Field.
                    if (f.has_default)
                        QV_TRY(class_set_attribute(cls, f.name, f.default_value));
                    else
                        QV_TRY(class_delete_attribute(cls, f.name));
                } else {
                    f.default_value = *dflt;
                    f.has_default = true;
                }
            }
            // Covers a default written plainly as well as one given through field(), so both x:
            // list = [] and x: list = field(default=[]) end in this ValueError.
            if (f.has_default && is_mutable_default(f.default_value))
                return value::raise_error(
                    Exc::ValueError,
                    fill("mutable default <class '{}'> for field {} is not allowed: use "
                         "default_factory",
                         value::type_name(f.default_value), symbol_text(f.name)));
            put_field(fields, std::move(f));
        }
    }
    // Checked on the merged list, so a base can cause the error: with a=0 in the base and a plain
    // b in the subclass, b follows a default. Keyword-only fields and those outside __init__ are
    // exempt because they have no position in the call.
    bool seen_default = false;
    for (const DataclassField& f : fields) {
        if (!f.init || f.kw_only) continue;
        if (f.has_default || f.has_factory)
            seen_default = true;
        else if (seen_default)
            return value::raise_error(
                Exc::TypeError,
                fill("non-default argument '{}' follows default argument", symbol_text(f.name)));
    }
    if (o.order && !o.eq)
        return value::raise_error(Exc::ValueError, "eq must be true if order is true");
    // The same choice of fields as the positional parameters of __init__, so a class pattern takes
    // its positions in the order the constructor does. A __match_args__ written in the class is
    // kept.
    std::vector<Value> match_args;
    for (const DataclassField& f : fields) {
        if (f.init && !f.kw_only)
            match_args.push_back(QV_TRY(value::make_str(symbol_text(f.name))));
    }
    const Symbol match_name = intern("__match_args__");
    if (o.match_args && !c.dict.find(match_name))
        QV_TRY(
            class_set_attribute(cls, match_name, QV_TRY(value::make_tuple(std::move(match_args)))));
    // Comes after the defaults have been copied into the fields, since the members take the place
    // of the class attributes that held them.
    if (o.slots) QV_TRY(add_slots(cls, fields));
    // A class without a docstring of its own gets its __init__'s signature, unless it writes
    // its own __init__.
    const Value* doc = c.dict.find(SYM___doc__);
    // Must run before the generated __init__ is added, because that would make the class look as
    // if it wrote its own. With init=False the text is made only if no __init__ is found along the
    // class's bases, and then from an empty list of fields.
    if ((!doc || !value::is_truthy(*doc)) && !c.dict.find(SYM___init__) &&
        (o.init || !lookup_in_mro(cls, SYM___init__))) {
        Value text = QV_TRY(dataclass_doc(cls, o.init ? std::span<const DataclassField>(fields)
                                                      : std::span<const DataclassField>()));
        QV_TRY(class_set_attribute(cls, SYM___doc__, std::move(text)));
    }
    // References into the previous list are dead from here on, and the local list is moved from,
    // so code below has to use fields_of. The new buffer is also what store_field notices when
    // this happens during an __init__.
    c.dataclass_fields = std::move(fields);
    c.frozen = o.frozen;
    c.order = o.order;
    // For these three a definition written in the class wins silently, unlike the ordering and
    // frozen methods below, where one raises a TypeError.
    if (o.init) QV_TRY(set_generated(cls, "__init__", false));
    if (o.repr) QV_TRY(set_generated(cls, "__repr__", false));
    if (o.eq) QV_TRY(set_generated(cls, "__eq__", false));
    if (o.order) {
        for (std::string_view m : {"__lt__", "__le__", "__gt__", "__ge__"})
            QV_TRY(set_generated(cls, m, true));
    }
    if (o.frozen) {
        QV_TRY(set_generated(cls, "__setattr__", true));
        QV_TRY(set_generated(cls, "__delattr__", true));
    }
    const bool own_hash = c.dict.find(SYM___hash__) != nullptr;
    // An explicit unsafe_hash generates the method or raises if the class has its own. Otherwise
    // eq with frozen generates one, and eq alone sets __hash__ to None, which makes instances
    // unhashable; a plain eq=True, frozen=False class ends there. An own __hash__ stays, and with
    // eq=False nothing is touched.
    if (o.unsafe_hash || (o.eq && o.frozen && !own_hash)) {
        if (own_hash && o.unsafe_hash)
            return value::raise_error(
                Exc::TypeError, fill("Cannot overwrite attribute __hash__ in class {}", c.name));
        QV_TRY(set_generated(cls, "__hash__", false));
    } else if (o.eq && !own_hash) {
        QV_TRY(class_set_attribute(cls, SYM___hash__, Value()));
    }
    QV_TRY(set_params(cls, o));
    return cls;
}

// The single entry for calls of generated methods, with self already split from the arguments.
// Methods derived by a total ordering and those of named tuples are handed on first; the rest are
// told apart by name.
Result<Value> call_generated(const Value& method, const Value& self, const Args& args) {
    if (auto derived = QV_TRY(protocol::call_derived_ordering(method, self, args)))
        return std::move(*derived);
    const auto* p = method.as<value::PropertyObject>();
    const Symbol name = p->name;
    const Value& cls = p->owner;
    if (cls.as<ClassObject>()->named_tuple)
        return call_named_tuple_method(cls, symbol_text(name), self, args);
    // Comes before the fixed argument counts, since __init__ binds its arguments against the
    // fields and words its own errors.
    if (name == SYM___init__) return generated_init(cls, self, args);
    // Here n does not count self, but the message does: n = 0 reads "takes 1 positional argument"
    // and n = 1 reads "takes 2 positional arguments". Keyword arguments are refused as well.
    auto expect = [&](std::size_t n) -> Result<void> {
        if (args.positional.size() == n && args.keywords.empty()) [[likely]]
            return {};
        return value::raise_error(Exc::TypeError, fill("{}() takes {} positional argument{}",
                                                       symbol_text(name), n + 1, n ? "s" : ""));
    };
    if (name == SYM___repr__) {
        QV_TRY(expect(0));
        return generated_repr(cls, self);
    }
    if (name == SYM___hash__) {
        QV_TRY(expect(0));
        // The hash is that of the tuple of values, and the class itself takes no part. Instances
        // of two dataclasses with equal values in their hashed fields therefore share a hash,
        // though they do not compare equal.
        return Value::from_int(QV_TRY(value::hash_value(QV_TRY(field_tuple(self, cls, true)))));
    }
    if (name == SYM___setattr__ || name == SYM___delattr__) {
        QV_TRY(expect(name == SYM___setattr__ ? 2 : 1));
        return frozen_refusal(cls, self, args.positional[0], name == SYM___setattr__, args);
    }
    // What remains are __eq__ and the ordering methods, each with exactly one operand.
    QV_TRY(expect(1));
    return generated_compare(cls, name, self, args.positional[0]);
}

// For a call with self among the arguments, as in Point.__repr__(p). The first positional argument
// becomes self and the rest are passed on; without one there is nothing to act on, so the error
// names the method and its class.
Result<Value> call_generated_method(const Value& method, const Args& args) {
    if (args.positional.empty()) {
        const auto* p = method.as<value::PropertyObject>();
        return value::raise_error(Exc::TypeError,
                                  fill("{}.{}() missing 1 required positional "
                                       "argument: 'self'",
                                       p->owner.as<ClassObject>()->qualname, symbol_text(p->name)));
    }
    return call_generated(method, args.positional[0],
                          Args{args.positional.subspan(1), args.keywords});
}

// Users of this marker compare by identity, so every call has to give the same object for a
// default to be recognised as absent.
Result<Value> missing_sentinel() {
    return modules::library::library_definition("dataclasses.MISSING", "MISSING",
                                                "class _MISSING_TYPE:\n    pass\n"
                                                "MISSING = _MISSING_TYPE()\n");
}

// The options the class was made with, as its __dataclass_params__.
const modules::library::LibrarySource DATACLASS_PARAMS = R"py(
class _DataclassParams:
    __slots__ = ('init', 'repr', 'eq', 'order', 'unsafe_hash', 'frozen')

    def __init__(self, init, repr, eq, order, unsafe_hash, frozen):
        self.init = init
        self.repr = repr
        self.eq = eq
        self.order = order
        self.unsafe_hash = unsafe_hash
        self.frozen = frozen

    def __repr__(self):
        return ('_DataclassParams('
                f'init={self.init!r},'
                f'repr={self.repr!r},'
                f'eq={self.eq!r},'
                f'order={self.order!r},'
                f'unsafe_hash={self.unsafe_hash!r},'
                f'frozen={self.frozen!r}'
                ')')

_DataclassParams.__module__ = 'dataclasses'
)py";

Result<Value> params_class() {
    return modules::library::library_definition("dataclasses._DataclassParams", "_DataclassParams",
                                                DATACLASS_PARAMS);
}

// make_dataclass recognises this object by identity among the annotations, beside the textual form
// "dataclasses.KW_ONLY".
Result<Value> kw_only_sentinel() {
    return modules::library::library_definition("dataclasses.KW_ONLY", "KW_ONLY",
                                                "class _KW_ONLY_TYPE:\n    pass\n"
                                                "_KW_ONLY_TYPE.__module__ = 'dataclasses'\n"
                                                "KW_ONLY = _KW_ONLY_TYPE()\n");
}

// Field's __init__ (a Field made directly, as CPython's takes every attribute) and its repr,
// as CPython writes them: every attribute, the metadata as its read-only view.
const modules::library::LibrarySource FIELD_METHODS = R"(
class Field:
    def __init__(self, default, default_factory, init, repr, hash, compare, metadata, kw_only):
        from dataclasses import field
        self.name = None
        self.type = None
        self.default = default
        self.default_factory = default_factory
        self.init = init
        self.repr = repr
        self.hash = hash
        self.compare = compare
        self.metadata = field(metadata=metadata).metadata
        self.kw_only = kw_only
        self._field_type = None

    def __repr__(self):
        return (f'Field(name={self.name!r},type={self.type!r},default={self.default!r},'
                f'default_factory={self.default_factory!r},init={self.init!r},'
                f'repr={self.repr!r},hash={self.hash!r},compare={self.compare!r},'
                f'metadata={self.metadata!r},kw_only={self.kw_only!r},'
                f'_field_type={self._field_type})')
)";

// Built at the first use and kept in the interpreter state, where is_field looks for it. The class
// is made here, and its two methods are taken over from a class defined in Python source.
Result<Value> field_class() {
    state::InterpreterState& s = state::current();
    if (s.field_class.is_none()) {
        Value cls = QV_TRY(value::make_class("Field", s.symbols.intern("Field")));
        auto* c = cls.as<ClassObject>();
        c->module = "dataclasses";
        const Value methods = QV_TRY(modules::library::library_definition(
            "dataclasses.Field.methods", "Field", FIELD_METHODS));
        // The result of each lookup is dereferenced directly, so the Python source must go on
        // defining both methods.
        for (Symbol name : {SYM___init__, SYM___repr__})
            c->dict.set(name, *methods.as<ClassObject>()->dict.find(name));
        s.field_class = std::move(cls);
    }
    return s.field_class;
}

// Behind dataclasses.field(): gives a new instance every attribute at its default, then lets the
// keywords overwrite them. The name, type and _field_type stay None here and are filled in by
// make_field_value.
Result<Value> make_field(const Args& args) {
    static constexpr Signature FIELD{
        "field",
        "*, default=MISSING, default_factory=MISSING, init=True, repr=True, hash=None, "
        "compare=True, metadata=None, kw_only=MISSING",
        Wording::Python};
    QV_TRY(check(FIELD, args));
    Value field = QV_TRY(value::make_instance(QV_TRY(field_class())));
    auto& attrs = *field.as<value::InstanceObject>();
    const Value missing = QV_TRY(missing_sentinel());
    // kw_only starts as the marker and not as False, so that read_field can tell "not given" from
    // an explicit choice.
    for (const auto& [name, v] : {std::pair{"name", Value()},
                                  {"type", Value()},
                                  {"default", missing},
                                  {"default_factory", missing},
                                  {"init", Value::from_bool(true)},
                                  {"repr", Value::from_bool(true)},
                                  {"hash", Value()},
                                  {"compare", Value::from_bool(true)},
                                  {"kw_only", missing},
                                  {"metadata", Value()},
                                  {"_field_type", Value()}})
        QV_TRY(value::instance_set_attr(attrs, intern(name), v));
    bool has_default = false, has_factory = false;
    for (const Kwarg& k : args.keywords) {
        const std::string_view name = symbol_text(k.name);
        has_default = has_default || name == "default";
        has_factory = has_factory || name == "default_factory";
        QV_TRY(value::instance_set_attr(*field.as<value::InstanceObject>(), k.name, k.value));
    }
    if (has_default && has_factory)
        return value::raise_error(Exc::ValueError,
                                  "cannot specify both default and default_factory");
    // The metadata reads through a read-only view; none reads as an empty one.
    const Value* m = attrs.attrs.find(intern("metadata"));
    // The None case is settled before wrapping, since the view needs a mapping behind it.
    const Value metadata = m && !m->is_none() ? *m : QV_TRY(value::make_dict());
    QV_TRY(value::instance_set_attr(attrs, intern("metadata"),
                                    QV_TRY(modules::collections::make_mappingproxy(metadata))));
    return field;
}

namespace {

// What a Field stands for, as its _field_type: a field, a ClassVar or an InitVar.
const modules::library::LibrarySource FIELD_TYPES = R"py(
class _FIELD_BASE:
    def __init__(self, name):
        self.name = name

    def __repr__(self):
        return self.name

_FIELD_BASE.__module__ = 'dataclasses'
FIELD_TYPES = (_FIELD_BASE('_FIELD'), _FIELD_BASE('_FIELD_CLASSVAR'),
               _FIELD_BASE('_FIELD_INITVAR'))
)py";

// The values are indexes into the FIELD_TYPES tuple of the Python source above, so the order must
// be the same in both.
enum FieldType { FIELD, FIELD_CLASSVAR, FIELD_INITVAR };

Result<Value> field_type_marker(FieldType t) {
    const Value markers = QV_TRY(modules::library::library_definition("dataclasses._FIELD_TYPES",
                                                                      "FIELD_TYPES", FIELD_TYPES));
    return value::tuple_items(markers)[t];
}

// The Field value of `f` (or of a ClassVar named `name` with its class value `dflt`).
Result<Value> make_field_value(Symbol name, const DataclassField* f, const Value& type,
                               const Value* dflt, FieldType field_type) {
    std::vector<Kwarg> kw;
    // A null f means a ClassVar, for which there are no options to pass on; the only thing
    // recorded is its class value, if it has one.
    if (f) {
        if (f->has_default) kw.push_back({intern("default"), f->default_value});
        if (f->has_factory) kw.push_back({intern("default_factory"), f->default_factory});
        kw.push_back({intern("init"), Value::from_bool(f->init)});
        kw.push_back({intern("repr"), Value::from_bool(f->repr)});
        kw.push_back({intern("compare"), Value::from_bool(f->compare)});
        kw.push_back({intern("kw_only"), Value::from_bool(f->kw_only)});
        if (!f->metadata.is_none()) kw.push_back({intern("metadata"), f->metadata});
    } else if (dflt) {
        kw.push_back({intern("default"), *dflt});
    }
    Value field = QV_TRY(make_field(Args{{}, kw}));
    auto& inst = *field.as<value::InstanceObject>();
    // These three are set on the finished instance because field() does not accept them as
    // keywords.
    QV_TRY(
        value::instance_set_attr(inst, intern("name"), QV_TRY(value::make_str(symbol_text(name)))));
    QV_TRY(value::instance_set_attr(inst, intern("type"), type));
    QV_TRY(value::instance_set_attr(inst, intern("_field_type"),
                                    QV_TRY(field_type_marker(field_type))));
    return field;
}

// Declared ahead because the two call each other: building the mapping of a class asks for the
// mappings of its dataclass bases, which may have to be built in turn.
Result<Value> fields_mapping(const Value& cls);

// The mapping of a dataclass as CPython builds it: the dataclass bases' entries, then the
// class's own annotations in order, ClassVar and InitVar pseudo-fields among them.
Result<Value> build_fields_mapping(const Value& cls) {
    const ClassObject& c = *cls.as<ClassObject>();
    Value by_name = QV_TRY(value::make_dict());
    value::DictBody& out = *value::dict_body(by_name);
    for (auto it = c.mro_rest.rbegin(); it != c.mro_rest.rend(); ++it) {
        const auto* base = it->as<ClassObject>();
        if (!base->dataclass_fields || base->named_tuple) continue;
        // The entries are taken over as they are, so a field the subclass does not redefine is the
        // same Field object in both mappings.
        const Value inherited = QV_TRY(fields_mapping(*it));
        std::size_t pos = 0;
        const value::DictEntry* e = nullptr;
        while (value::dict_next(*value::dict_body(inherited), pos, e))
            QV_TRY(value::dict_set(out, e->key, e->value));
    }
    const Value* ann = c.dict.find(SYM___annotations__);
    // A subclass decorated without annotations of its own has just the inherited entries.
    if (!ann || !ann->is(Kind::Dict)) return by_name;
    StepNames names;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(*ann), pos, e)) {
        if (!e->key.is(Kind::String)) continue;
        const Symbol name = names.take(e->key);
        if (annotation_is(e->value, "typing.ClassVar")) {
            QV_TRY(value::dict_set(out, e->key,
                                   QV_TRY(make_field_value(name, nullptr, e->value,
                                                           c.dict.find(name), FIELD_CLASSVAR))));
            continue;
        }
        // The annotation supplies the type, while the options come from the field record of the
        // same name. An annotation without such a record, such as the marker in _: KW_ONLY, adds
        // nothing.
        for (const DataclassField& f : fields_of(cls)) {
            if (f.name != name) continue;
            QV_TRY(value::dict_set(out, e->key,
                                   QV_TRY(make_field_value(name, &f, e->value, nullptr,
                                                           f.init_only ? FIELD_INITVAR : FIELD))));
        }
    }
    return by_name;
}

// Made once per class and kept on it, so every read gives the same mapping.
Result<Value> fields_mapping(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    if (c.fields_mapping.is_none()) c.fields_mapping = QV_TRY(build_fields_mapping(cls));
    return c.fields_mapping;
}

// The dataclass whose fields `cls` has: itself, or the nearest base that is one.
Value fields_owner(const Value& cls) {
    // Named tuples use the same field list, so the flag is needed to tell them apart.
    auto is_dataclass = [](const Value& k) {
        return k.is(Kind::Class) && k.as<ClassObject>()->dataclass_fields &&
               !k.as<ClassObject>()->named_tuple;
    };
    if (is_dataclass(cls)) return cls;
    // Here cls must be a class, as its list of bases is read without a check. An undecorated
    // subclass of a dataclass resolves to that base, and None means there is no dataclass among
    // them.
    for (const Value& base : cls.as<ClassObject>()->mro_rest)
        if (is_dataclass(base)) return base;
    return Value();
}

} // namespace

// An empty result means that the value has no such attribute, which is not an error here. An
// undecorated subclass gets the very mapping of its dataclass base.
Result<std::optional<Value>> dataclass_fields_attribute(const Value& cls) {
    if (!cls.is(Kind::Class)) return std::nullopt;
    const Value owner = fields_owner(cls);
    if (owner.is_none()) return std::nullopt;
    return QV_TRY(fields_mapping(owner));
}

Result<Value> make_init_var(const Args& args) {
    static constexpr Signature INIT_VAR{"InitVar.__init__", "self, type", Wording::Python};
    // None fills the place of self, which the signature counts as the first parameter, so the type
    // is at index 1.
    const Value* type = QV_TRY(bind_method<2>(INIT_VAR, Value::none(), args))[1];
    const Value marker = QV_TRY(value::make_str("dataclasses.InitVar", Kind::Type));
    return std::move(*typing::subscript_typing_name(marker, *type));
}

bool is_annotation_of(const Value& annotation, std::string_view marker) {
    return annotation_is(annotation, marker);
}

// Before the first Field is made there is no class to compare with, and no value can be one. The
// class must match exactly, so an instance of a subclass of Field does not count.
bool is_field(const Value& v) {
    const Value& fc = state::current().field_class;
    return v.is(Kind::Instance) && !fc.is_none() &&
           v.as<value::InstanceObject>()->cls.same_payload(fc);
}

// Gives the real fields as a tuple in definition order, or an empty tuple if there is no dataclass
// to take them from. The mapping also holds ClassVar and InitVar entries, so each one is checked
// before it is taken.
Result<Value> field_values(const Value& cls) {
    std::vector<Value> out;
    const Value owner = fields_owner(cls);
    if (owner.is_none()) return value::make_tuple(std::move(out));
    const Value mapping = QV_TRY(fields_mapping(owner));
    const Value plain = QV_TRY(field_type_marker(FIELD));
    const Symbol field_type = intern("_field_type");
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(mapping), pos, e)) {
        const Value* t = e->value.as<value::InstanceObject>()->attrs.find(field_type);
        // Compared by identity with the shared marker object, so this relies on field_type_marker
        // giving the same object as when the mapping was built.
        if (t && t->same_payload(plain)) out.push_back(e->value);
    }
    return value::make_tuple(std::move(out));
}

} // namespace quorvane::eval::classes
