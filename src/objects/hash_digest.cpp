#include "objects/hash_digest.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_hash_digest(std::string algorithm, std::string data) {
    HashDigestBody* h = QV_TRY(new_object<HashDigestBody>(16 + algorithm.size() + data.size()));
    h->algorithm = std::move(algorithm);
    h->data = std::move(data);
    return Value::adopt(Kind::HashDigest, h);
}

} // namespace quorvane::value
