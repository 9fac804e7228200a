// hashlib: md5, sha1, the sha2 and sha3 families, the SHAKE digests and BLAKE2 with its
// parameters, by name or through `new`, and pbkdf2_hmac. A digest value keeps its input; the
// digest is computed when it is asked for (hash_digest methods).
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/modules/hashlib/hashlib_params.hpp"
#include "eval/modules/modules.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/hash_digest.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::hashlib {

namespace {

// Binds the arguments of the module's constructors and turns them into digest values. Fixed
// algorithms go through named_digest to new_digest_of, BLAKE2 goes to make_blake2, and hashlib_new
// chooses between the two by name. pbkdf2_hmac is the one function here that hashes by itself,
// running the Hmac class in a loop. hashlib_constant answers plain names such as "md5" with rows
// of the function table, so ALGORITHMS, CONSTRUCTORS and the first twelve rows must keep the same
// order.
constexpr std::string_view ALGORITHMS[] = {"md5",      "sha1",     "sha224",    "sha256",
                                           "sha384",   "sha512",   "sha3_224",  "sha3_256",
                                           "sha3_384", "sha3_512", "shake_128", "shake_256"};

// digest_input turns a null `data` into an empty view and rejects strings and other types that are
// not bytes-like.
Result<Value> new_digest(std::string_view algorithm, const Value* data) {
    return new_digest_of(std::string(algorithm), QV_TRY(digest_input(data)));
}

// The constructors are named after OpenSSL's ("openssl_md5"), as CPython's are.
constexpr std::string_view CONSTRUCTORS[] = {
    "openssl_md5",      "openssl_sha1",     "openssl_sha224",    "openssl_sha256",
    "openssl_sha384",   "openssl_sha512",   "openssl_sha3_224",  "openssl_sha3_256",
    "openssl_sha3_384", "openssl_sha3_512", "openssl_shake_128", "openssl_shake_256"};

// One index picks the signature name and the algorithm: 7 binds as "openssl_sha3_256" and creates
// "sha3_256".
template <std::size_t I>
Result<Value> named_digest(const Args& args) {
    static constexpr Signature DIGEST{CONSTRUCTORS[I], "string=b'', *, usedforsecurity=True",
                                      Wording::Keywords};
    const Bound<2> out = QV_TRY(bind<2>(DIGEST, args));
    return new_digest(ALGORITHMS[I], out[0]);
}

template <hashlib::Variant V>
Result<Value> blake2_digest(const Args& args) {
    return make_blake2(V, args);
}

// new(name, data=b'', **kwargs): Python's names, or OpenSSL's; the keywords go to blake2b and
// blake2s, which take parameters.
Result<Value> hashlib_new(const Args& args) {
    static constexpr Signature NEW{"__hash_new", "name, data=b''", Wording::Python};
    // This route needs the name as a positional string and at most one more positional argument;
    // other call shapes fall through to the general binding below.
    if (!args.positional.empty() && args.positional.size() <= 2 &&
        args.positional[0].is(Kind::String)) {
        const std::string_view name = value::name_text(args.positional[0]);
        if (name == "blake2b" || name == "blake2s") {
            // Dropping the name leaves at most one value, the data.
            std::vector<Value> data(args.positional.begin() + 1, args.positional.end());
            std::vector<Kwarg> keywords;
            for (const Kwarg& k : args.keywords) {
                // make_blake2 takes its data by position only, so a `data` keyword is moved there.
                // If data was already given by position, the keyword stays among the others and is
                // left to the binding in make_blake2.
                if (keyword_text(k.name) == "data" && data.empty())
                    data.push_back(k.value);
                else
                    keywords.push_back(k);
            }
            return make_blake2(name == "blake2b" ? hashlib::Variant::B : hashlib::Variant::S,
                               Args{data, keywords});
        }
    }
    // The other keywords (**kwargs) go to _hashlib.new(name, data), which takes
    // usedforsecurity only.
    std::vector<Kwarg> own, rest;
    // NEW knows just `name` and `data`, so those are bound first and everything else is kept for a
    // second check.
    for (const Kwarg& k : args.keywords) {
        const std::string_view key = keyword_text(k.name);
        (key == "name" || key == "data" ? own : rest).push_back(k);
    }
    // After this, out[0] is the name and out[1] is null if no data was given.
    const Bound<2> out = QV_TRY(bind<2>(NEW, Args{args.positional, own}));
    if (!rest.empty()) {
        static constexpr Signature OPENSSL_NEW{"new", "name, data=b'', *, usedforsecurity=True",
                                               Wording::Keywords};
        // The values are bound again purely to validate the extra keywords: the result is dropped,
        // and the input is still read from out[1] further down. An omitted data argument is filled
        // with a default Value to keep the positions right.
        const Value passed[] = {*out[0], out[1] ? *out[1] : Value()};
        QV_TRY(bind<3>(OPENSSL_NEW, Args{passed, rest}));
    }
    // hashlib.new looks the name up in a set of names first; _hashlib.new reads it as a C
    // string and the data as a buffer before it looks for the digest.
    if (!out[0]->is(Kind::String)) QV_TRY(value::hash_value(*out[0]));
    // For a name that is not a string, `given` is just a placeholder; the next check raises before
    // it is used.
    const std::string_view given = out[0]->is(Kind::String) ? value::name_text(*out[0]) : "";
    // A C string ends at its first NUL, so a name containing one could not be passed whole and is
    // refused.
    if (!out[0]->is(Kind::String) || given.find('\0') != std::string_view::npos)
        return value::raise_error(Exc::TypeError, "name must be a string");
    // Because the data is read before the digest is looked up, string data with an unknown name
    // raises the TypeError about encoding, not the ValueError below.
    const std::string_view input = QV_TRY(digest_input(out[1]));
    if (const auto name = functions::methods::digest_name(given))
        return new_digest_of(std::string(*name), input);
    return value::raise_error(Exc::ValueError, fill("unsupported hash type {}", given));
}

// OpenSSL's name of a digest that Python names `name` ("sha3_256" is "SHA3-256").
std::string openssl_name(std::string_view name) {
    // These two names carry the digest size in bits in OpenSSL, so replacing underscores would not
    // produce them.
    if (name == "blake2b") return "BLAKE2B-512";
    if (name == "blake2s") return "BLAKE2S-256";
    std::string out(name);
    // OpenSSL matches algorithm names without regard to case, so the letters can stay lower case:
    // "sha3_256" becomes "sha3-256".
    for (char& c : out) c = c == '_' ? '-' : c;
    return out;
}

// An OpenSSL HMAC keyed once, run again over each message with the same key.
class Hmac {
public:
    Hmac(const std::string& digest, std::string_view key) {
        // Each step depends on the one before: a failed fetch leaves ctx_ null, which leaves ok_
        // false. Callers must check ok() before run(), since run() uses ctx_ unchecked.
        mac_ = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        ctx_ = mac_ ? EVP_MAC_CTX_new(mac_) : nullptr;
        // A size of 0 makes OpenSSL measure the string by its terminating NUL. The const_cast is
        // needed because the constructor function takes a non-const pointer.
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(
                                   OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digest.c_str()), 0),
                               OSSL_PARAM_construct_end()};
        ok_ = ctx_ && EVP_MAC_init(ctx_, reinterpret_cast<const unsigned char*>(key.data()),
                                   key.size(), params);
    }
    // Both free functions accept null, so a half-built object is released correctly too.
    ~Hmac() {
        EVP_MAC_CTX_free(ctx_);
        EVP_MAC_free(mac_);
    }
    // The object owns two raw OpenSSL pointers; a copy would free them twice.
    Hmac(const Hmac&) = delete;
    Hmac& operator=(const Hmac&) = delete;
    bool ok() const { return ok_; }
    std::size_t size() const { return ctx_ ? EVP_MAC_CTX_get_mac_size(ctx_) : 0; }
    // The MAC of the texts one after the other, into `out` (size() bytes).
    bool run(std::initializer_list<std::string_view> texts, unsigned char* out) {
        // Initialising with a null key starts a new message under the key set in the constructor,
        // so the key is not processed again for every round.
        if (!EVP_MAC_init(ctx_, nullptr, 0, nullptr)) return false;
        for (std::string_view t : texts)
            if (!EVP_MAC_update(ctx_, reinterpret_cast<const unsigned char*>(t.data()), t.size()))
                return false;
        std::size_t n = 0;
        // The capacity given is EVP_MAX_MD_SIZE, so `out` must have that much room even when the
        // digest is shorter.
        return EVP_MAC_final(ctx_, out, &n, EVP_MAX_MD_SIZE) != 0;
    }

private:
    EVP_MAC* mac_ = nullptr;
    EVP_MAC_CTX* ctx_ = nullptr;
    bool ok_ = false;
};

// A bytes-like argument of pbkdf2_hmac.
Result<std::string_view> key_material(const Value& v) {
    return bytes_arg(classes::without_body(v));
}

// pbkdf2_hmac(hash_name, password, salt, iterations, dklen=None): PBKDF2 (RFC 8018) over
// OpenSSL's HMAC, an operation charged for every round (about a microsecond) so that the run's
// limits hold.
Result<Value> pbkdf2_hmac(const Args& args) {
    static constexpr Signature PBKDF2{
        "pbkdf2_hmac", "hash_name, password, salt, iterations, dklen=None", Wording::Keywords};
    const Bound<5> out = QV_TRY(bind<5>(PBKDF2, args));
    const std::string_view hash_name = QV_TRY(str_arg(PBKDF2, 0, *out[0]));
    const std::string_view password = QV_TRY(key_material(*out[1]));
    const std::string_view salt = QV_TRY(key_material(*out[2]));
    // The count must lie between 1 and INT32_MAX. Both limits are checked before the digest name
    // is resolved, so a bad count is reported ahead of an unknown hash.
    const std::int64_t iterations = QV_TRY(index_arg(*out[3], true));
    if (iterations < 1)
        return value::raise_error(Exc::ValueError, "iteration value must be greater than 0.");
    if (iterations > INT32_MAX)
        return value::raise_error(Exc::OverflowError, "iteration value is too great.");
    const auto name = functions::methods::digest_name(hash_name);
    if (!name)
        return value::raise_error(Exc::UnsupportedDigestmodError,
                                  "[digital envelope routines] unsupported");
    // A name can be known to digest_name and still be refused by OpenSSL as an HMAC digest; that
    // shows up as ok() being false.
    Hmac hmac(openssl_name(*name), password);
    if (!hmac.ok())
        return value::raise_error(Exc::ValueError, "[digital envelope routines] unsupported");
    // The MAC size is the length of one output block and also the key length when dklen is
    // omitted.
    const std::size_t block = hmac.size();
    std::int64_t length = static_cast<std::int64_t>(block);
    if (given(out[4])) {
        length = QV_TRY(index_arg(*out[4], true));
        if (length < 1)
            return value::raise_error(Exc::ValueError, "key length must be greater than 0.");
        if (length > INT32_MAX)
            return value::raise_error(Exc::OverflowError, "key length is too great.");
    }
    value::Heap* heap = value::current_heap();
    // Charging the length and crediting it straight back leaves the balance unchanged, but a
    // length the heap refuses ends the call before any hashing is done.
    if (heap) {
        QV_TRY(heap->charge(static_cast<std::uint64_t>(length)));
        heap->credit(static_cast<std::uint64_t>(length));
    }
    std::string key;
    unsigned char u[EVP_MAX_MD_SIZE], t[EVP_MAX_MD_SIZE];
    // Blocks are numbered from 1, and each pass adds up to one block. With sha256 (32 bytes) and
    // dklen 50, block 1 adds 32 bytes and block 2 the remaining 18.
    for (std::uint32_t i = 1; key.size() < static_cast<std::size_t>(length); ++i) {
        // The block number is appended to the salt as four bytes, highest first: 258 becomes 0, 0,
        // 1, 2. The fixed length of 4 keeps the zero bytes in the view.
        const char index[4] = {static_cast<char>(i >> 24), static_cast<char>(i >> 16),
                               static_cast<char>(i >> 8), static_cast<char>(i)};
        if (!hmac.run({salt, std::string_view(index, 4)}, u))
            return value::raise_error(Exc::ValueError, "[digital envelope routines] unsupported");
        // `t` starts as the first MAC, and the later ones are folded into it by XOR. The first run
        // counts as one iteration, so the loop starts at 1 and an iteration count of 1 skips it.
        std::copy(u, u + block, t);
        for (std::int64_t r = 1; r < iterations; ++r) {
            // Operations are charged in batches to keep the inner loop cheap: 1000 iterations
            // charge at r = 256, 512 and 768 for each block. A refused charge leaves the function
            // with no key returned.
            if (r % 256 == 0) QV_TRY(state::current().charge_ops(256));
            // `u` is both message and output, which works because run() has absorbed the text
            // before the final step writes the result.
            hmac.run({std::string_view(reinterpret_cast<char*>(u), block)}, u);
            for (std::size_t k = 0; k < block; ++k) t[k] ^= u[k];
        }
        // The last block is cut to what is still missing, so the key ends at exactly `length`
        // bytes.
        key.append(reinterpret_cast<char*>(t),
                   std::min(block, static_cast<std::size_t>(length) - key.size()));
    }
    return value::make_bytes(key);
}

// hashlib_constant returns row i for ALGORITHMS[i], so a row inserted among the first twelve would
// make plain names return the wrong function.
constexpr Function HASHLIB_FUNCTIONS[] = {
    {{"hashlib", "openssl_md5"}, named_digest<0>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha1"}, named_digest<1>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha224"}, named_digest<2>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha256"}, named_digest<3>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha384"}, named_digest<4>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha512"}, named_digest<5>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha3_224"}, named_digest<6>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha3_256"}, named_digest<7>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha3_384"}, named_digest<8>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_sha3_512"}, named_digest<9>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_shake_128"}, named_digest<10>, {}, true, "_hashlib"},
    {{"hashlib", "openssl_shake_256"}, named_digest<11>, {}, true, "_hashlib"},
    {{"hashlib", "blake2b"}, blake2_digest<hashlib::Variant::B>, {}, false, "_blake2"},
    {{"hashlib", "blake2s"}, blake2_digest<hashlib::Variant::S>, {}, false, "_blake2"},
    {{"hashlib", "new"}, hashlib_new, {}, false, {}, "__hash_new"},
    {{"hashlib", "pbkdf2_hmac"}, pbkdf2_hmac, {}, false, "_hashlib"},
};

Result<std::optional<Value>> hashlib_constant(std::string_view name) {
    // The table lists these constructors under their "openssl_" names; this loop makes "sha256"
    // give the same function as "openssl_sha256".
    for (std::size_t i = 0; i < std::size(ALGORITHMS); ++i)
        if (name == ALGORITHMS[i]) return function_value(HASHLIB_FUNCTIONS[i]);
    static constexpr std::string_view GUARANTEED[] = {
        "blake2b",  "blake2s",  "md5",      "sha1",     "sha224", "sha256",    "sha384",
        "sha3_224", "sha3_256", "sha3_384", "sha3_512", "sha512", "shake_128", "shake_256"};
    // The class attributes of blake2b and blake2s ("blake2b.SALT_SIZE").
    for (const auto& [cls, full] : {std::pair{"blake2b.", 64}, std::pair{"blake2s.", 32}}) {
        if (!name.starts_with(cls)) continue;
        // Both prefixes are 8 characters long, so one offset serves for either class.
        const std::string_view attribute = name.substr(8);
        // Salt and personalisation are each a quarter of the largest digest: 64 / 4 = 16 for
        // blake2b and 32 / 4 = 8 for blake2s.
        if (attribute == "SALT_SIZE" || attribute == "PERSON_SIZE")
            return Value::from_int(full / 4);
        if (attribute == "MAX_KEY_SIZE" || attribute == "MAX_DIGEST_SIZE")
            return Value::from_int(full);
    }
    // Unknown attributes of the two classes, such as "blake2b.other", also end up here and give an
    // empty optional.
    if (name != "algorithms_guaranteed" && name != "algorithms_available") return std::nullopt;
    std::vector<Value> names;
    for (std::string_view a : GUARANTEED) names.push_back(QV_TRY(value::make_str(a)));
    // What OpenSSL offers besides: the truncated SHA-512 forms, RIPEMD-160, SM3, MD5-SHA1.
    if (name == "algorithms_available") {
        for (std::string_view a : functions::methods::digest_names()) {
            // Names already taken from GUARANTEED are passed over, so the list gains just the
            // additional ones.
            if (std::find(std::begin(GUARANTEED), std::end(GUARANTEED), a) == std::end(GUARANTEED))
                names.push_back(QV_TRY(value::make_str(a)));
        }
    }
    return value::make_set_from(Kind::Set, names);
}

} // namespace

const Module HASHLIB_MODULE{"hashlib", HASHLIB_FUNCTIONS, hashlib_constant};

} // namespace quorvane::eval::modules::hashlib
