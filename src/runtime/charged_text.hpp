// Texts an object keeps beside its values, charged to the object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/memory.hpp"

namespace quorvane::value {

// Replaces a text an object keeps beside its values (a qualname, a module name), moving its
// charge by the difference in length: a script chooses the text, and may copy it into any
// number of objects.
template <typename Text>
Result<void> set_charged_text(Object* o, Text& field, std::string_view text) {
    if (auto charged = recharge_object(o, static_cast<std::int64_t>(text.size()) -
                                              static_cast<std::int64_t>(field.size()));
        !charged) [[unlikely]]
        return charged;
    field.assign(text);
    return {};
}

} // namespace quorvane::value
