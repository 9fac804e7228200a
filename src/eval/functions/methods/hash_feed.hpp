// Feeding input to a digest value (hashlib): its running hash takes it a piece at a time, the
// walk charged and meeting check points, and the input is kept while it is short (see
// objects/hash_digest.hpp).
#pragma once

#include <string_view>

#include "objects/error.hpp"
#include "objects/hash_digest.hpp"

namespace quorvane::eval::functions::methods {

// update(bytes): an update stopped at a limit leaves the digest as it was.
Result<void> feed_digest(value::HashDigestBody& d, std::string_view bytes);

} // namespace quorvane::eval::functions::methods
