// BLAKE2b and BLAKE2s (RFC 7693) with the whole parameter block, as hashlib's blake2b and
// blake2s take it: digest size, key, salt, personalisation and the tree-hashing fields.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::eval::modules::hashlib {

// The two variants: 64-bit words and 128-byte blocks, or 32-bit words and 64-byte blocks.
enum class Variant { B, S };

// A running BLAKE2 hash: started under the parameter block and key, fed piece by piece, and
// read at any point without changing it (the digest of what was fed so far).
struct State;
State* start(Variant variant, std::string_view params, std::string_view key, bool last_node);
State* copy(const State& s);
void feed(State& s, std::string_view data);
std::string digest_so_far(const State& s);
void free_state(State* s);

} // namespace quorvane::eval::modules::hashlib
