// The classes that modules define and user classes derive from (abc.ABC and its metaclass,
// enum.Enum and its kinds, the enum.auto marker), made once per interpreter on first use.
#include "eval/internal.hpp"
#include "objects/attr_map.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval {

using value::EnumKind;

namespace {

// Classes are built from a fixed table the first time their dotted name is asked for and then kept
// in the interpreter's module_classes list. module_class searches that list, then the table; build
// turns a row into a class and may call module_class again for the metaclass. Because the kept
// class is handed out from then on, is_module_class can test by identity.
struct ModuleClass {
    std::string_view dotted;
    std::string_view base; // a dotted name of this table, "type", or empty
    std::string_view metaclass;
    std::optional<EnumKind> enum_kind;
};

constexpr ModuleClass TABLE[] = {
    {"abc.ABCMeta", "type", "", std::nullopt},   {"abc.ABC", "", "abc.ABCMeta", std::nullopt},
    {"enum.EnumMeta", "type", "", std::nullopt}, {"enum.Enum", "", "", EnumKind::Plain},
    {"enum.IntEnum", "", "", EnumKind::Int},     {"enum.StrEnum", "", "", EnumKind::Str},
    {"enum.Flag", "", "", EnumKind::Flag},       {"enum.IntFlag", "", "", EnumKind::IntFlag},
    {"enum.auto", "", "", std::nullopt},         {"typing.NamedTuple", "", "", std::nullopt},
};

Result<Value> build(const ModuleClass& m) {
    const std::size_t dot = m.dotted.find('.');
    const std::string_view module = m.dotted.substr(0, dot);
    const std::string_view name = m.dotted.substr(dot + 1);
    std::vector<Value> bases;
    if (m.base == "type") bases.push_back(Value::static_name(Kind::BuiltinName, "type"));
    Value meta;
    // Building abc.ABC asks for abc.ABCMeta here, which is built and kept first. The recursion
    // ends there, as the row of abc.ABCMeta names no metaclass.
    if (!m.metaclass.empty()) meta = QV_TRY(module_class(m.metaclass));
    value::AttrMap ns;
    ns.set(SYM___module__, QV_TRY(value::make_str(module)));
    Value cls = QV_TRY(create_class(meta, name, std::move(bases), std::move(ns), Args{}));
    cls.as<value::ClassObject>()->enum_kind = m.enum_kind;
    return cls;
}

} // namespace

Result<Value> module_class(std::string_view dotted) {
    state::InterpreterState& s = state::current();
    for (const auto& [name, cls] : s.module_classes) {
        if (name == dotted) return cls;
    }
    for (const ModuleClass& m : TABLE) {
        if (m.dotted != dotted) continue;
        Value cls = QV_TRY(build(m));
        // A class is kept only after build succeeded, so a failed build is tried again on the next
        // request.
        s.module_classes.emplace_back(std::string(dotted), cls);
        return cls;
    }
    return value::raise_error(Exc::AttributeError, fill("no class {}", dotted));
}

bool is_module_class(const Value& v, std::string_view dotted) {
    if (!v.is(Kind::Class)) return false;
    for (const auto& [name, cls] : state::current().module_classes) {
        // A name not kept yet gives false without building the class, since no value can be that
        // class before it is made.
        if (name == dotted) return cls.same_payload(v);
    }
    return false;
}

} // namespace quorvane::eval
