#include "objects/value.hpp"

#include "objects/str_object.hpp"

namespace quorvane::value {

std::string_view name_text(const Value& v) {
    // A heap value of another kind (a class, an instance) has no name text.
    if (v.is_object()) return v.object()->type == ObjType::Str ? str_view(v) : std::string_view();
    return {v.static_text(), v.aux32()};
}

} // namespace quorvane::value
