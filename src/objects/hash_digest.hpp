// The state of a hashlib hash object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// A digest keeps the input fed to it while it is short, for export and import; past this a
// running hash holds it alone.
inline constexpr std::size_t KEPT_DIGEST_INPUT = std::size_t{8} << 20;

struct HashDigestBody : Object {
    std::string algorithm;
    std::string data;      // all input fed so far, while `kept`
    bool kept = true;      // false once more than KEPT_DIGEST_INPUT bytes were fed
    std::uint64_t fed = 0; // bytes fed in all
    // BLAKE2 only: the parameter block (64 or 32 bytes), a last-node byte (0 or 1), the key.
    std::string params;
    // The running hash of everything fed, made from `data` when first needed: hashlib's own
    // (eval/functions/methods/hash_running.hpp), opaque here.
    std::unique_ptr<void, void (*)(void*)> state{nullptr, nullptr};
    HashDigestBody() : Object(ObjType::HashDigest) {}
};

// Each maker charges the memory account first.
Result<Value> make_hash_digest(std::string algorithm, std::string data, std::string params = {});

// The Python type of a digest: "_hashlib.HASH", "_hashlib.HASHXOF" for the SHAKE digests,
// "_blake2.blake2b" and "_blake2.blake2s" for BLAKE2 with its parameters.
std::string_view hash_type_name(const HashDigestBody& h);

} // namespace quorvane::value
