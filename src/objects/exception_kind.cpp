#include "objects/exception_kind.hpp"

namespace quorvane {

std::optional<Exc> find_exc(std::string_view name) {
    for (std::uint16_t i = 0; i < EXC_COUNT; ++i) {
        if (detail::EXC_INFO[i].name == name) return static_cast<Exc>(i);
    }
    return std::nullopt;
}

} // namespace quorvane
