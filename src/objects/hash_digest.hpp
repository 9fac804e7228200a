// The state of a hashlib hash object.
#pragma once

#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct HashDigestBody : Object {
    std::string algorithm;
    std::string data; // all input fed so far
    // BLAKE2 only: the parameter block (64 or 32 bytes), a last-node byte (0 or 1), the key.
    std::string params;
    HashDigestBody() : Object(ObjType::HashDigest) {}
};

// Each maker charges the memory account first.
Result<Value> make_hash_digest(std::string algorithm, std::string data, std::string params = {});

// The Python type of a digest: "_hashlib.HASH", "_hashlib.HASHXOF" for the SHAKE digests,
// "_blake2.blake2b" and "_blake2.blake2s" for BLAKE2 with its parameters.
std::string_view hash_type_name(const HashDigestBody& h);

} // namespace quorvane::value
