// Methods of message-digest values (hashlib) and of cache wrappers (functools.lru_cache). A
// digest keeps a running hash of its input (OpenSSL's, or BLAKE2 under the parameters the
// value keeps) and reads a copy of it when asked; the SHAKE digests give as many bytes as asked.
#include <openssl/evp.h>

#include <cctype>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/hash_feed.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/modules/hashlib/hashlib_blake2.hpp"
#include "numeric/bigint_work.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/dict_body.hpp"
#include "objects/hash_digest.hpp"
#include "objects/str_object.hpp"
#include "runtime/check_point.hpp"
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
    {"shake_128", "SHAKE128"},
    {"shake_256", "SHAKE256"},
    {"blake2b", "BLAKE2B-512"},
    {"blake2s", "BLAKE2S-256"},
    {"md5-sha1", "MD5-SHA1"},
    {"ripemd160", "RIPEMD160"},
    {"sm3", "SM3"},
};

// A BLAKE2 digest keeps its parameter block; its first byte is the digest size.
bool is_blake2(const value::HashDigestBody& d) {
    return !d.params.empty();
}
bool is_shake(const value::HashDigestBody& d) {
    return d.algorithm.starts_with("shake_");
}
std::size_t blake2_block(const value::HashDigestBody& d) {
    return d.algorithm == "blake2b" ? 64 : 32;
}

const EVP_MD* openssl_digest(std::string_view python_name) {
    for (const auto& [name, openssl] : DIGESTS) {
        if (name == python_name) return EVP_get_digestbyname(openssl);
    }
    return nullptr;
}

value::HashDigestBody& digest_of(const Value& v) {
    return *v.as<value::HashDigestBody>();
}

// The class CPython's hash objects of this algorithm belong to, as their errors name it.
std::string_view hash_class(const value::HashDigestBody& d) {
    if (d.algorithm == "blake2b" || d.algorithm == "blake2s") return d.algorithm;
    return "HASH";
}

// The count check of a method taking `n` arguments, its name built only for the error.
Result<void> check_count(const Value& self, std::string_view method, int n, const Args& args) {
    if (args.positional.size() == static_cast<std::size_t>(n) && args.keywords.empty()) [[likely]]
        return {};
    return check({fill("{}.{}", hash_class(digest_of(self)), method), n, n, Wording::Exact}, args);
}

// The running hash of a digest value: OpenSSL's context, or BLAKE2's state.
struct RunningHash {
    EVP_MD_CTX* ctx = nullptr;
    modules::hashlib::State* blake2 = nullptr;
    RunningHash() = default;
    RunningHash(const RunningHash&) = delete;
    RunningHash& operator=(const RunningHash&) = delete;
    ~RunningHash() {
        EVP_MD_CTX_free(ctx);
        modules::hashlib::free_state(blake2);
    }
    void feed(std::string_view piece) {
        if (blake2)
            modules::hashlib::feed(*blake2, piece);
        else
            EVP_DigestUpdate(ctx, piece.data(), piece.size());
    }
};

// What a running hash holds beside its digest (OpenSSL's context with its digest's state, up
// to SHA-3's; BLAKE2's state), charged to the digest from the first time it has one: a copy
// made of it is charged what it is.
constexpr std::uint64_t RUNNING_HASH_COST = 512;

void drop_running(void* r) {
    delete static_cast<RunningHash*>(r);
}

void install(value::HashDigestBody& d, std::unique_ptr<RunningHash> r) {
    d.state = std::unique_ptr<void, void (*)(void*)>(r.release(), drop_running);
}

Result<std::unique_ptr<RunningHash>> unsupported(const value::HashDigestBody& d) {
    return raise_error(Exc::ValueError, "unsupported hash type " + d.algorithm);
}

// A running hash of the digest's algorithm and parameters, fed nothing yet.
Result<std::unique_ptr<RunningHash>> fresh_hash(const value::HashDigestBody& d) {
    auto r = std::make_unique<RunningHash>();
    if (is_blake2(d)) {
        const std::size_t block = blake2_block(d);
        const std::string_view params = d.params;
        r->blake2 = modules::hashlib::start(
            block == 64 ? modules::hashlib::Variant::B : modules::hashlib::Variant::S,
            params.substr(0, block), params.substr(block + 1), params[block] != 0);
        return r;
    }
    const EVP_MD* md = openssl_digest(d.algorithm);
    if (md) r->ctx = EVP_MD_CTX_new();
    if (!r->ctx || !EVP_DigestInit_ex(r->ctx, md, nullptr)) return unsupported(d);
    return r;
}

Result<std::unique_ptr<RunningHash>> copy_hash(const value::HashDigestBody& d,
                                               const RunningHash& from) {
    auto r = std::make_unique<RunningHash>();
    if (from.blake2) {
        r->blake2 = modules::hashlib::copy(*from.blake2);
        return r;
    }
    r->ctx = EVP_MD_CTX_new();
    if (!r->ctx || !EVP_MD_CTX_copy_ex(r->ctx, from.ctx)) return unsupported(d);
    return r;
}

// The digest's running hash, made and fed the kept input the first time it is needed (a digest
// made or imported with its input).
Result<RunningHash*> running(value::HashDigestBody& d) {
    if (!d.state) {
        QV_TRY(value::charge_object(&d, RUNNING_HASH_COST));
        auto r = QV_TRY(fresh_hash(d));
        QV_TRY(value::in_work_pieces(d.data, [&](std::string_view piece) { r->feed(piece); }));
        install(d, std::move(r));
    }
    return static_cast<RunningHash*>(d.state.get());
}

Result<Value> hd_update(const Value& self, const Args& args) {
    QV_TRY(check_count(self, "update", 1, args));
    const Value& data = classes::without_body(args.positional[0]);
    std::string_view bytes;
    if (bytes_like(data))
        bytes = QV_TRY(bytes_arg(data));
    else if (data.is(Kind::String))
        return raise_error(Exc::TypeError, "Strings must be encoded before hashing");
    else
        return raise_error(Exc::TypeError, "object supporting the buffer API required");
    QV_TRY(feed_digest(digest_of(self), bytes));
    return Value::none();
}

// The digest of everything fed so far, read from a copy of the running hash; `length` bytes
// of a SHAKE digest.
Result<std::string> compute(value::HashDigestBody& d, std::size_t length = 0) {
    const RunningHash& r = *QV_TRY(running(d));
    if (r.blake2) return modules::hashlib::digest_so_far(*r.blake2);
    const auto copied = QV_TRY(copy_hash(d, r));
    const EVP_MD* md = EVP_MD_CTX_get0_md(copied->ctx);
    std::string out(is_shake(d) ? length : static_cast<std::size_t>(EVP_MD_get_size(md)), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    unsigned int n = 0;
    const bool ok = is_shake(d)
                        ? (out.empty() || EVP_DigestFinalXOF(copied->ctx, bytes, out.size()))
                        : EVP_DigestFinal_ex(copied->ctx, bytes, &n);
    if (!ok) return raise_error(Exc::ValueError, "unsupported hash type " + d.algorithm);
    return out;
}

// A lower bound of the time SHAKE takes per output byte (with the hex text of hexdigest).
constexpr std::uint64_t SHAKE_NS_PER_BYTE = 2;

// The length argument of a SHAKE digest's digest() and hexdigest(), charged before the
// bytes are made. CPython's own failures for a negative length are kept.
Result<std::size_t> shake_length(std::string_view method, const Args& args, bool hex) {
    static constexpr Signature DIGEST{"digest", "length", Wording::Keywords};
    static constexpr Signature HEXDIGEST{"hexdigest", "length", Wording::Keywords};
    const Bound<1> in = QV_TRY(bind<1>(method == "digest" ? DIGEST : HEXDIGEST, args));
    const std::int64_t n = QV_TRY(index_arg(*in[0]));
    if (n < 0) {
        if (hex) return raise_error(Exc::MemoryError, "");
        return raise_error(Exc::SystemError, "Negative size passed to PyBytes_FromStringAndSize");
    }
    if (value::Heap* heap = value::current_heap()) {
        const auto bytes = static_cast<std::uint64_t>(n) * (hex ? 3 : 1);
        QV_TRY(heap->charge(bytes));
        heap->credit(bytes);
    }
    // One squeeze makes all the bytes and cannot be stopped: its time is charged before it
    // begins, and refused when the time left cannot hold it.
    QV_TRY(value::charge_work_time(static_cast<std::uint64_t>(n) * SHAKE_NS_PER_BYTE));
    return static_cast<std::size_t>(n);
}

Result<Value> hd_digest(const Value& self, const Args& args) {
    value::HashDigestBody& d = digest_of(self);
    if (is_shake(d))
        return value::make_bytes(QV_TRY(compute(d, QV_TRY(shake_length("digest", args, false)))));
    QV_TRY(check_count(self, "digest", 0, args));
    return value::make_bytes(QV_TRY(compute(d)));
}

Result<Value> hd_hexdigest(const Value& self, const Args& args) {
    value::HashDigestBody& d = digest_of(self);
    std::string raw;
    if (is_shake(d)) {
        raw = QV_TRY(compute(d, QV_TRY(shake_length("hexdigest", args, true))));
    } else {
        QV_TRY(check_count(self, "hexdigest", 0, args));
        raw = QV_TRY(compute(d));
    }
    std::string out;
    for (unsigned char c : raw) {
        out.push_back("0123456789abcdef"[c >> 4]);
        out.push_back("0123456789abcdef"[c & 15]);
    }
    return value::make_str_sized(out, out.size());
}

Result<Value> hd_copy(const Value& self, const Args& args) {
    QV_TRY(check_count(self, "copy", 0, args));
    value::HashDigestBody& d = digest_of(self);
    auto running_copy = QV_TRY(copy_hash(d, *QV_TRY(running(d))));
    auto* c = QV_TRY(value::new_object<value::HashDigestBody>(d.charged()));
    c->algorithm = d.algorithm;
    c->data = d.data;
    c->kept = d.kept;
    c->fed = d.fed;
    c->params = d.params;
    install(*c, std::move(running_copy));
    return Value::adopt(Kind::HashDigest, c);
}

// cache_clear() empties the cache and resets the counts.
Result<Value> lru_cache_clear(const Value& self, const Args& args) {
    QV_TRY(check({"_lru_cache_wrapper.cache_clear", 0, 0, Wording::Exact}, args));
    auto* cache = self.as<value::LruCacheObject>();
    if (cache->cache.is(Kind::Dict)) value::dict_clear(*value::dict_body(cache->cache));
    cache->hits = 0;
    cache->misses = 0;
    return Value::none();
}

} // namespace

Result<void> feed_digest(value::HashDigestBody& d, std::string_view bytes) {
    RunningHash* r = QV_TRY(running(d));
    const bool keep = d.kept && d.data.size() + bytes.size() <= value::KEPT_DIGEST_INPUT;
    if (keep) QV_TRY(value::charge_object(&d, bytes.size()));
    if (bytes.size() <= value::WORK_PIECE) {
        if (auto charged = value::charge_work(bytes.size() / value::WORK_CHUNK); !charged) {
            if (keep) value::credit_object(&d, bytes.size());
            return charged;
        }
        r->feed(bytes);
    } else {
        // A long input goes to a copy, which takes the running hash's place once all of it is
        // in: an update stopped at a limit leaves the digest as it was.
        auto copied = copy_hash(d, *r);
        Result<void> fed =
            copied ? value::in_work_pieces(bytes,
                                           [&](std::string_view piece) { (*copied)->feed(piece); })
                   : Result<void>(std::unexpected(copied.error()));
        if (!fed) {
            if (keep) value::credit_object(&d, bytes.size());
            return fed;
        }
        install(d, std::move(*copied));
    }
    d.fed += bytes.size();
    if (keep) {
        d.data.append(bytes);
    } else if (d.kept) {
        // Past the kept length the running hash alone holds the input.
        value::credit_object(&d, d.data.size());
        std::string().swap(d.data);
        d.kept = false;
    }
    return {};
}

std::optional<std::string_view> digest_name(std::string_view given) {
    // Python's own names, exactly as written; then whatever OpenSSL (which ignores case)
    // names one of the same digests ("SHA256", "sha-256", "SHA3-256", "BLAKE2b512").
    for (const auto& [name, openssl] : DIGESTS) {
        if (name == given) return name;
    }
    const EVP_MD* md = EVP_get_digestbyname(std::string(given).c_str());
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
    if (is_blake2(d)) {
        const std::int64_t block = static_cast<std::int64_t>(blake2_block(d));
        if (name == "digest_size")
            return std::optional<Value>(Value::from_int(static_cast<unsigned char>(d.params[0])));
        if (name == "block_size") return std::optional<Value>(Value::from_int(block * 2));
        if (name == "MAX_DIGEST_SIZE" || name == "MAX_KEY_SIZE")
            return std::optional<Value>(Value::from_int(block));
        if (name == "SALT_SIZE" || name == "PERSON_SIZE")
            return std::optional<Value>(Value::from_int(block / 4));
        return std::nullopt;
    }
    const EVP_MD* md = openssl_digest(d.algorithm);
    if (!md) return std::nullopt;
    if (name == "digest_size")
        return std::optional<Value>(Value::from_int(is_shake(d) ? 0 : EVP_MD_get_size(md)));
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
