#include "objects/value.hpp"

#include "objects/str_object.hpp"

namespace quorvane::value {

Value Value::tagged_nan(std::uint64_t bits) {
    // Per thread, as a value graph is touched by one thread at a time; after 2^32 - 1 NaNs
    // the tags come round again.
    thread_local std::uint32_t last = 0;
    if (++last == 0) last = 1;
    return inline_value(Kind::Float, bits, 0, last);
}

std::string_view name_text(const Value& v) {
    // A heap value of another kind (a class, an instance) has no name text.
    if (v.is_object()) return v.object()->type == ObjType::Str ? str_view(v) : std::string_view();
    return {v.static_text(), v.aux32()};
}

} // namespace quorvane::value
