// Methods of message-digest values (hashlib) and of cache wrappers (functools.lru_cache). A
// digest keeps all its input and computes the digest with OpenSSL when asked.
#include <openssl/evp.h>

#include <cctype>

#include "eval/api/core.hpp"
#include "eval/builtin_bases.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/dict_body.hpp"
#include "objects/hash_digest.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// The digests by Python's name and OpenSSL's.
constexpr std::pair<std::string_view, const char*> DIGESTS[] = {
    {"md5", "MD5"},
    {"sha1", "SHA1"},
    {"sha224", "SHA224"},
    {"sha256", "SHA256"},
    {"sha384", "SHA384"},
    {"sha512", "SHA512"},
    {"sha512_224", "SHA512-224"},
    {"sha512_256", "SHA512-256"},
    {"sha3_224", "SHA3-224"},
    {"sha3_256", "SHA3-256"},
    {"sha3_384", "SHA3-384"},
    {"sha3_512", "SHA3-512"},
    {"blake2b", "BLAKE2B-512"},
    {"blake2s", "BLAKE2S-256"},
};

const EVP_MD* openssl_digest(std::string_view python_name) {
    for (const auto& [name, openssl] : DIGESTS) {
        if (name == python_name) return EVP_get_digestbyname(openssl);
    }
    return nullptr;
}

value::HashDigestBody& digest_of(const Value& v) {
    return *v.as<value::HashDigestBody>();
}

Result<Value> hd_update(const Value& self, const Args& args) {
    QV_TRY(check({"HASH.update", 1, 1, Wording::Expected}, args));
    const Value& data = without_body(args.positional[0]);
    std::string_view bytes;
    if (bytes_like(data))
        bytes = QV_TRY(bytes_arg(data));
    else if (data.is(Kind::String))
        return raise_error(Exc::TypeError, "Strings must be encoded before hashing");
    else
        return raise_error(Exc::TypeError, "object supporting the buffer API required");
    value::HashDigestBody& d = digest_of(self);
    QV_TRY(value::charge_object(&d, bytes.size()));
    d.data.append(bytes);
    return Value::none();
}

Result<std::string> compute(const value::HashDigestBody& d) {
    const EVP_MD* md = openssl_digest(d.algorithm);
    if (!md) return raise_error(Exc::ValueError, "unsupported hash type " + d.algorithm);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!EVP_Digest(d.data.data(), d.data.size(), out, &n, md, nullptr))
        return raise_error(Exc::ValueError, "unsupported hash type " + d.algorithm);
    return std::string(reinterpret_cast<char*>(out), n);
}

Result<Value> hd_digest(const Value& self, const Args& args) {
    QV_TRY(check({"HASH.digest", 0, 0, Wording::Exact}, args));
    return value::make_bytes(QV_TRY(compute(digest_of(self))));
}

Result<Value> hd_hexdigest(const Value& self, const Args& args) {
    QV_TRY(check({"HASH.hexdigest", 0, 0, Wording::Exact}, args));
    std::string raw = QV_TRY(compute(digest_of(self)));
    std::string out;
    for (unsigned char c : raw) {
        out.push_back("0123456789abcdef"[c >> 4]);
        out.push_back("0123456789abcdef"[c & 15]);
    }
    return value::make_str_sized(out, out.size());
}

Result<Value> hd_copy(const Value& self, const Args& args) {
    QV_TRY(check({"HASH.copy", 0, 0, Wording::Exact}, args));
    const value::HashDigestBody& d = digest_of(self);
    auto* c = QV_TRY(value::new_object<value::HashDigestBody>(d.charged()));
    c->algorithm = d.algorithm;
    c->data = d.data;
    return Value::adopt(Kind::HashDigest, c);
}

// cache_clear() empties the cache and resets the counts; arguments are ignored, as the
// wrapper's own method does.
Result<Value> lru_cache_clear(const Value& self, const Args&) {
    auto* cache = self.as<value::LruCacheObject>();
    if (cache->cache.is(Kind::Dict)) value::dict_clear(*value::dict_body(cache->cache));
    cache->hits = 0;
    cache->misses = 0;
    return Value::none();
}

} // namespace

std::optional<std::string_view> digest_name(std::string_view given) {
    std::string lower(given);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, openssl] : DIGESTS) {
        if (name == lower) return name;
    }
    // OpenSSL's own spellings ("SHA-256", "SHA3-256", "BLAKE2b512") name the same digests.
    const EVP_MD* md = EVP_get_digestbyname(lower.c_str());
    if (!md) return std::nullopt;
    for (const auto& [name, openssl] : DIGESTS) {
        const EVP_MD* known = EVP_get_digestbyname(openssl);
        if (known && EVP_MD_get_type(known) == EVP_MD_get_type(md)) return name;
    }
    return std::nullopt;
}

std::vector<std::string_view> digest_names() {
    std::vector<std::string_view> out;
    for (const auto& [name, openssl] : DIGESTS) {
        if (EVP_get_digestbyname(openssl)) out.push_back(name);
    }
    return out;
}

Result<std::optional<Value>> hash_digest_attribute(const Value& v, std::string_view name) {
    const value::HashDigestBody& d = digest_of(v);
    if (name == "name") return std::optional<Value>(QV_TRY(value::make_str(d.algorithm)));
    const EVP_MD* md = openssl_digest(d.algorithm);
    if (!md) return std::nullopt;
    if (name == "digest_size") return std::optional<Value>(Value::from_int(EVP_MD_get_size(md)));
    if (name == "block_size")
        return std::optional<Value>(Value::from_int(EVP_MD_get_block_size(md)));
    return std::nullopt;
}

void add_hash_digest_methods(MethodTable& t) {
    t.add(Kind::HashDigest, SYM_update, hd_update);
    t.add(Kind::HashDigest, SYM_digest, hd_digest);
    t.add(Kind::HashDigest, SYM_hexdigest, hd_hexdigest);
    t.add(Kind::HashDigest, SYM_copy, hd_copy);
    t.add(Kind::LruCache, SYM_cache_clear, lru_cache_clear);
}

} // namespace quorvane::eval::functions::methods
