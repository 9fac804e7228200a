#include "objects/value.hpp"

#include "objects/str_object.hpp"

namespace quorvane::value {

std::string_view name_text(const Value& v) {
    if (v.is_object()) return str_view(v);
    return {v.static_text(), v.aux32()};
}

} // namespace quorvane::value
