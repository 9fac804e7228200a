// The state of a hashlib hash object.
#pragma once

#include <string>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct HashDigestBody : Object {
    std::string algorithm;
    std::string data; // all input fed so far
    HashDigestBody() : Object(ObjType::HashDigest) {}
};

// Each maker charges the memory account first.
Result<Value> make_hash_digest(std::string algorithm, std::string data);

} // namespace quorvane::value
