// enum: the Enum, IntEnum, StrEnum, Flag and IntFlag bases, auto, unique and the flag
// boundaries.
#include "eval/api/core.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

// unique(cls): ValueError when a name of the class is an alias of another member.
Result<Value> enum_unique(const Args& args) {
    static constexpr Signature UNIQUE{"unique", "enumeration", Wording::Python};
    const Value* cls = QV_TRY(bind<1>(UNIQUE, args))[0];
    // Anything but an enum class fails as reading its __members__ does.
    if (!cls->is(Kind::Class) || !cls->as<value::ClassObject>()->enum_kind) {
        QV_TRY(get_attribute(*cls, state::current().symbols.intern("__members__")));
        return *cls;
    }
    const auto& c = *cls->as<value::ClassObject>();
    std::string aliases;
    for (const auto& [name, v] : c.dict.entries()) {
        if (!v.is(Kind::EnumMember)) continue;
        const auto& member_name = v.as<value::EnumMemberObject>()->name;
        const std::string_view own = state::current().symbols.text(name);
        if (member_name == own) continue;
        if (!aliases.empty()) aliases += ", ";
        aliases += fill("{} -> {}", own, member_name);
    }
    if (!aliases.empty())
        return value::raise_error(
            Exc::ValueError, fill("duplicate values found in <enum '{}'>: {}", c.name, aliases));
    return *cls;
}

// The boundaries a Flag class may be made with, as enum defines them.
constexpr std::string_view FLAG_BOUNDARY = R"(
from enum import StrEnum, auto

class FlagBoundary(StrEnum):
    STRICT = auto()
    CONFORM = auto()
    EJECT = auto()
    KEEP = auto()
)";

Result<std::optional<Value>> enum_constant(std::string_view name) {
    if (name == "FlagBoundary" || name == "STRICT" || name == "CONFORM" || name == "EJECT" ||
        name == "KEEP") {
        const Value boundary =
            QV_TRY(library_definition("enum.FlagBoundary", "FlagBoundary", FLAG_BOUNDARY));
        if (name == "FlagBoundary") return boundary;
        return QV_TRY(class_get_attribute(boundary, state::current().symbols.intern(name)));
    }
    for (std::string_view known :
         {"Enum", "IntEnum", "StrEnum", "Flag", "IntFlag", "auto", "EnumMeta", "EnumType"}) {
        if (name == known) return QV_TRY(module_class(fill("enum.{}", name)));
    }
    return std::nullopt;
}

constexpr Function ENUM_FUNCTIONS[] = {
    {{"enum", "unique"}, enum_unique},
};

} // namespace

const Module ENUM_MODULE{"enum", ENUM_FUNCTIONS, enum_constant};

} // namespace quorvane::eval::modules
