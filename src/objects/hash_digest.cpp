/*
 * Builds hash object values with their first input already counted as fed, and picks the Python
 * type name from the algorithm and parameters.
 */
#include "objects/hash_digest.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_hash_digest(std::string algorithm, std::string data, std::string params) {
    HashDigestBody* h =
        QV_TRY(new_object<HashDigestBody>(16 + algorithm.size() + data.size() + params.size()));
    h->algorithm = std::move(algorithm);
    // Taken before the move below, which may leave `data` empty.
    h->fed = data.size();
    h->data = std::move(data);
    h->params = std::move(params);
    return Value::adopt(Kind::HashDigest, h);
}

std::string_view hash_type_name(const HashDigestBody& h) {
    // OpenSSL's BLAKE2 digests (new("blake2b512")) keep no parameters and are plain HASH values.
    if (!h.params.empty()) return h.algorithm == "blake2b" ? "_blake2.blake2b" : "_blake2.blake2s";
    // `shake_128`, for example, takes this branch.
    if (h.algorithm.starts_with("shake_")) return "_hashlib.HASHXOF";
    return "_hashlib.HASH";
}

} // namespace quorvane::value
