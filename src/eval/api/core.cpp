#include "eval/api/core.hpp"

namespace quorvane::eval {

Result<void> ensure_room(std::uint64_t bytes) {
    return value::check_room(bytes);
}

} // namespace quorvane::eval
