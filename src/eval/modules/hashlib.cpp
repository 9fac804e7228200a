// hashlib: md5, sha1 and the sha2 family, by name or through `new`. A digest value keeps its
// input; OpenSSL computes the digest when it is asked for (hash_digest methods).
#include <cctype>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/builtin_bases.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/modules/modules.hpp"
#include "objects/bytes_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/hash_digest.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Builds digest values for six fixed algorithms and for names given to `new`. The fixed
// constructors are instances of one template, whose index picks both the algorithm here and the
// name used in its signature; the function table repeats the same numbering, so the three lists
// must keep one order. Both routes end in new_digest, which checks the data and wraps it with the
// algorithm name. hashlib_constant builds the two sets of algorithm names.
constexpr std::string_view ALGORITHMS[] = {"md5", "sha1", "sha224", "sha256", "sha384", "sha512"};

// A null `data` means the argument was omitted and hashes as empty input.
Result<Value> new_digest(std::string_view algorithm, const Value* data) {
    std::string bytes;
    if (data) {
        const Value& d = without_body(*data);
        // A string gets its own message because it has to be encoded first; other unsuitable types
        // share the general buffer error.
        if (bytes_like(d))
            bytes = QV_TRY(bytes_arg(d));
        else if (d.is(Kind::String))
            return value::raise_error(Exc::TypeError, "Strings must be encoded before hashing");
        else
            return value::raise_error(Exc::TypeError, "object supporting the buffer API required");
    }
    return value::make_hash_digest(std::string(algorithm), std::move(bytes));
}

// Index 3, for example, binds as "openssl_sha256" and creates a "sha256" digest.
template <std::size_t I>
Result<Value> named_digest(Args args) {
    static constexpr std::string_view NAMES[] = {"openssl_md5",    "openssl_sha1",
                                                 "openssl_sha224", "openssl_sha256",
                                                 "openssl_sha384", "openssl_sha512"};
    static constexpr Signature DIGEST{NAMES[I], "string=b'', *, usedforsecurity=True",
                                      Wording::Keywords};
    // The second bound value, usedforsecurity, is accepted but not read.
    const Bound<2> out = QV_TRY(bind<2>(DIGEST, args));
    return new_digest(ALGORITHMS[I], out[0]);
}

// new(name, data=b''): Python's names without case, or OpenSSL's.
Result<Value> hashlib_new(Args args) {
    static constexpr Signature NEW{"__hash_new", "name, data=b'', *, usedforsecurity=True",
                                   Wording::Python};
    const Bound<3> out = QV_TRY(bind<3>(NEW, args));
    if (!out[0]->is(Kind::String))
        return value::raise_error(Exc::TypeError, "name must be a string");
    const std::string_view given = value::name_text(*out[0]);
    // The name is resolved before the data is looked at, so an unknown name with string data
    // raises ValueError, not the TypeError from new_digest.
    if (const auto name = functions::methods::digest_name(given)) return new_digest(*name, out[1]);
    return value::raise_error(Exc::ValueError, fill("unsupported hash type {}", given));
}

Result<std::optional<Value>> hashlib_constant(std::string_view name) {
    if (name != "algorithms_guaranteed" && name != "algorithms_available") return std::nullopt;
    std::vector<Value> names;
    // The truncated SHA-512 forms are available but not guaranteed.
    for (std::string_view a : functions::methods::digest_names()) {
        // The prefix includes the underscore, so plain "sha512" stays in the guaranteed set while
        // "sha512_256" would be left out.
        if (name == "algorithms_available" || !a.starts_with("sha512_"))
            names.push_back(QV_TRY(value::make_str(a)));
    }
    return value::make_set_from(Kind::Set, names);
}

// Each template index must match the position of that algorithm in ALGORITHMS.
constexpr Function HASHLIB_FUNCTIONS[] = {
    {{"hashlib", "md5"}, named_digest<0>},    {{"hashlib", "sha1"}, named_digest<1>},
    {{"hashlib", "sha224"}, named_digest<2>}, {{"hashlib", "sha256"}, named_digest<3>},
    {{"hashlib", "sha384"}, named_digest<4>}, {{"hashlib", "sha512"}, named_digest<5>},
    {{"hashlib", "new"}, hashlib_new},
};

} // namespace

const Module HASHLIB_MODULE{"hashlib", HASHLIB_FUNCTIONS, hashlib_constant};

} // namespace quorvane::eval::modules
