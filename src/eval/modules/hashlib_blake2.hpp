// BLAKE2b and BLAKE2s (RFC 7693) with the whole parameter block, as hashlib's blake2b and
// blake2s take it: digest size, key, salt, personalisation and the tree-hashing fields.
#pragma once

#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::blake2 {

// The two variants: 64-bit words and 128-byte blocks, or 32-bit words and 64-byte blocks.
enum class Variant { B, S };

// The digest of `data` under `params` (the parameter block: 64 bytes for BLAKE2b, 32 for
// BLAKE2s, its first byte the digest size) and `key`; `last_node` marks the final block as the
// last node of its tree level.
// The walk over `data` is charged a chunk at a time.
Result<std::string> digest(Variant variant, std::string_view params, std::string_view key,
                           bool last_node, std::string_view data);

} // namespace quorvane::eval::modules::blake2
